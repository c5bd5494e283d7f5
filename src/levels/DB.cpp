/*
 * Maps each stored setting to a key, a type and a default through one table, kKeys. The accessors
 * generated by the macros find their row at compile time through KeyOf, then go to the key-value
 * store through the read and write helpers. ModeProgress builds its key at run time instead, as it
 * keeps one value per mode.
 */
#include "levels/DB.h"

#include "platform/render/Window.h"
#include "platform/store/KeyValueStore.h"

#include <string>
#include <string_view>

namespace lf {
namespace {
using platform::KeyValueStore;
using Type = DB::Key::Type;

// The first text must match the accessor's name, the second is what the store holds: TutorialStep
// is kept under "GTutorialStep". Changing the second text makes values already saved under the old
// key unreachable.
constexpr DB::Key kKeys[] = {
    {"TutorialStep", "GTutorialStep", Type::Int, 0},
    {"AmountOnStart", "GGemsOnStart", Type::Int, 0},
    {"Cash", "Cash", Type::Int, 0},
    {"ModeID", "GModeID", Type::Int, 0},
    {"UnlockedModes", "UnlockedModes", Type::Int, 0},
    {"TotalModes", "GTotalModes", Type::Int, 0},
    {"ModeProgress", "GModeProgress", Type::Int, 0, true},
    {"qualityLevel", "qualityLevel", Type::Int, 0},
    {"Rated", "Rated", Type::Int, 0},
    {"FirstLanguageSelection", "LanguageSelection", Type::Int, 0},
    {"LanguageID", "Language", Type::Int, 0},
    {"UserConsent", "UserConsent", Type::Int, 0},
    {"MenuEnter", "MenuEnter", Type::Int, 0},
    {"MenuMode_Clicks", "MenuMode_Clicks", Type::Int, 0},
    {"sfxVolume", "sfxVolume", Type::Float, 0.5f},
    {"musicVolume", "musicVolume", Type::Float, 0.5f},
    {"sensitivity", "sensitivity", Type::Float, 1.3f},
    // The window's settings, kept with the progress: the fullscreen choice
    // (F11) and the anti-aliasing samples, chosen by the renderer while absent.
    {"appFullscreen", "appFullscreen", Type::Int, 0},
    {"appMultisample", "appMultisample", Type::Int, float(platform::kAutoMultisample)},
};

// The row of a member, of the type its accessor uses; a member missing
// from the table or read as the other type does not compile.
consteval const DB::Key& KeyOf(std::string_view member, Type type) {
  for (const auto& k : kKeys)
    if (std::string_view(k.member) == member) {
      // Reaching a throw during constant evaluation is a compile error, so neither throw here can
      // happen at run time.
      if (k.type != type) throw "the key is kept as the other type";
      return k;
    }
  throw "no such key in the table";
}

// Defaults are kept as float for both types, so an int default must be a whole number that float
// holds exactly.
int readInt(const DB::Key& k) { return KeyValueStore::Current().GetInt(k.key, int(k.absent)); }
void writeInt(const DB::Key& k, int value) { KeyValueStore::Current().SetInt(k.key, value); }
float readFloat(const DB::Key& k) { return KeyValueStore::Current().GetFloat(k.key, k.absent); }
void writeFloat(const DB::Key& k, float value) { KeyValueStore::Current().SetFloat(k.key, value); }

}  // namespace

// A property pair per key, its name written once.
#define LF_DB_INT(member)                                                   \
  int DB::member() { return readInt(KeyOf(#member, Type::Int)); }          \
  void DB::member(int value) { writeInt(KeyOf(#member, Type::Int), value); }
// #member turns the accessor's name into the text KeyOf looks up.
#define LF_DB_FLOAT(member)                                                 \
  float DB::member() { return readFloat(KeyOf(#member, Type::Float)); }    \
  void DB::member(float value) { writeFloat(KeyOf(#member, Type::Float), value); }

std::span<const DB::Key> DB::Keys() { return kKeys; }

LF_DB_INT(TutorialStep)
LF_DB_INT(AmountOnStart)
LF_DB_INT(Cash)
LF_DB_INT(ModeID)
LF_DB_INT(UnlockedModes)
LF_DB_INT(TotalModes)
LF_DB_INT(qualityLevel)
LF_DB_INT(Rated)
LF_DB_INT(FirstLanguageSelection)
LF_DB_INT(LanguageID)
LF_DB_INT(UserConsent)
LF_DB_INT(MenuEnter)
LF_DB_INT(MenuMode_Clicks)
LF_DB_INT(appFullscreen)
LF_DB_INT(appMultisample)

LF_DB_FLOAT(sfxVolume)
LF_DB_FLOAT(musicVolume)
LF_DB_FLOAT(sensitivity)

int DB::ModeProgress(int modeId, bool set, int value) {
  // The mode index is appended to the row's key: mode 2 uses "GModeProgress2".
  const DB::Key& row = KeyOf("ModeProgress", Type::Int);
  const std::string key = row.key + std::to_string(modeId);
  if (set) KeyValueStore::Current().SetInt(key.c_str(), value);
  // Read after the write, so a call with set returns the new value.
  return KeyValueStore::Current().GetInt(key.c_str(), int(row.absent));
}

}  // namespace lf
