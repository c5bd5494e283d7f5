#pragma once
// The game's one way into the persistent store: every value kept between
// runs is read and written here. Nothing is cached; each call goes to the
// store at once. A getter/setter pair per stored value, e.g.
// DB::Cash(DB::Cash() + 5). Every key is listed once, in Keys().
#include <span>

namespace lf {

class DB {
 public:
  // One key of the store: the member that reads and writes it, the key's
  // text, its value type and what a read yields while the key is absent.
  struct Key {
    enum class Type { Int, Float };
    const char* member;
    const char* key;  // for a key per mode, the text before the mode index
    Type type;
    float absent;
    bool perMode = false;
  };
  // Every key the game keeps, in one table.
  static std::span<const Key> Keys();

  static int TutorialStep();
  static void TutorialStep(int value);
  static int AmountOnStart();
  static void AmountOnStart(int value);
  static int Cash();
  static void Cash(int value);
  static int ModeID();
  static void ModeID(int value);
  static int UnlockedModes();
  static void UnlockedModes(int value);
  static int TotalModes();
  static void TotalModes(int value);
  static int qualityLevel();
  static void qualityLevel(int value);
  static int Rated();
  static void Rated(int value);
  static int FirstLanguageSelection();
  static void FirstLanguageSelection(int value);
  static int LanguageID();
  static void LanguageID(int value);
  static int UserConsent();
  static void UserConsent(int value);
  static int MenuEnter();
  static void MenuEnter(int value);
  static int MenuMode_Clicks();
  static void MenuMode_Clicks(int value);

  // The window's settings.
  static int appFullscreen();
  static void appFullscreen(int value);
  static int appMultisample();
  static void appMultisample(int value);

  static float sfxVolume();
  static void sfxVolume(float value);
  static float musicVolume();
  static void musicVolume(float value);
  static float sensitivity();
  static void sensitivity(float value);

  // Progress of mode modeId (the progression it plays next). With set, value
  // is written first; the stored progress is returned either way.
  static int ModeProgress(int modeId, bool set, int value);
};

}  // namespace lf
