#include "levels/DB.h"

#include "platform/store/KeyValueStore.h"

#include <string>

namespace lf {
namespace {
using platform::KeyValueStore;

int readInt(const char* key) { return KeyValueStore::Current().GetInt(key, 0); }
void writeInt(const char* key, int value) { KeyValueStore::Current().SetInt(key, value); }
float readFloat(const char* key, float absent) { return KeyValueStore::Current().GetFloat(key, absent); }
void writeFloat(const char* key, float value) { KeyValueStore::Current().SetFloat(key, value); }
}  // namespace

int DB::TutorialStep() { return readInt("GTutorialStep"); }
void DB::TutorialStep(int value) { writeInt("GTutorialStep", value); }
int DB::AmountOnStart() { return readInt("GGemsOnStart"); }
void DB::AmountOnStart(int value) { writeInt("GGemsOnStart", value); }
int DB::Cash() { return readInt("Cash"); }
void DB::Cash(int value) { writeInt("Cash", value); }
int DB::ModeID() { return readInt("GModeID"); }
void DB::ModeID(int value) { writeInt("GModeID", value); }
int DB::UnlockedModes() { return readInt("UnlockedModes"); }
void DB::UnlockedModes(int value) { writeInt("UnlockedModes", value); }
int DB::TotalModes() { return readInt("GTotalModes"); }
void DB::TotalModes(int value) { writeInt("GTotalModes", value); }
int DB::qualityLevel() { return readInt("qualityLevel"); }
void DB::qualityLevel(int value) { writeInt("qualityLevel", value); }
int DB::Rated() { return readInt("Rated"); }
void DB::Rated(int value) { writeInt("Rated", value); }
int DB::FirstLanguageSelection() { return readInt("LanguageSelection"); }
void DB::FirstLanguageSelection(int value) { writeInt("LanguageSelection", value); }
int DB::LanguageID() { return readInt("Language"); }
void DB::LanguageID(int value) { writeInt("Language", value); }
int DB::UserConsent() { return readInt("UserConsent"); }
void DB::UserConsent(int value) { writeInt("UserConsent", value); }
int DB::MenuEnter() { return readInt("MenuEnter"); }
void DB::MenuEnter(int value) { writeInt("MenuEnter", value); }
int DB::MenuMode_Clicks() { return readInt("MenuMode_Clicks"); }
void DB::MenuMode_Clicks(int value) { writeInt("MenuMode_Clicks", value); }

float DB::sfxVolume() { return readFloat("sfxVolume", 0.5f); }
void DB::sfxVolume(float value) { writeFloat("sfxVolume", value); }
float DB::musicVolume() { return readFloat("musicVolume", 0.5f); }
void DB::musicVolume(float value) { writeFloat("musicVolume", value); }
float DB::sensitivity() { return readFloat("sensitivity", 1.3f); }
void DB::sensitivity(float value) { writeFloat("sensitivity", value); }

int DB::ModeProgress(int modeId, bool set, int value) {
  const std::string key = "GModeProgress" + std::to_string(modeId);
  if (set) writeInt(key.c_str(), value);
  return readInt(key.c_str());
}

}  // namespace lf
