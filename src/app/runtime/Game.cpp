#include "app/runtime/Game.h"

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <stdlib.h>
#include <fcntl.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/runtime/InputScript.h"
#include "app/runtime/ScriptPlayer.h"
#include "app/runtime/SdkServices.h"
#include "autopilot/Autopilot.h"
#include "platform/store/StateWriter.h"
#include "levels/DB.h"
#include "levels/GameManager.h"
#include "levels/LevelChoice.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/audio/AudioDevice.h"
#include "platform/ads/HouseAdSettings.h"
#include "platform/core/AppVersion.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/debug/DevTools.h"
#include "platform/core/TextFile.h"
#include "platform/input/InputRecorder.h"
#include "platform/input/InputReplayer.h"
#include "platform/input/PointerCapture.h"
#include "platform/input/TouchControls.h"
#include "guards/GuardSensesView.h"
#include "platform/nav/Navigation.h"
#include "platform/physics/Physics.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "platform/store/DataDirectory.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/UISystem.h"
#include "platform/ui/UiFonts.h"
#include "ui/PlayPointerCapture.h"
#include "ui/UIManager.h"

namespace lf::app {

using namespace platform;

namespace {

// Anti-aliasing samples per pixel (0, 2, 4, 8); unset or anything else:
// chosen by the renderer, none on software GL.
int StoredMultisample() {
  const int n = DB::appMultisample();
  return (n == 0 || n == 2 || n == 4 || n == 8) ? n : kAutoMultisample;
}

bool IsFullscreenToggle(const SDL_KeyboardEvent& key) {
  if (key.repeat) return false;
  const SDL_Keycode k = key.keysym.sym;
  return k == SDLK_F11 || ((k == SDLK_RETURN || k == SDLK_KP_ENTER) && (key.keysym.mod & KMOD_ALT));
}

}  // namespace

Game::Game(LaunchOptions options)
    : options_(std::move(options)),
      restPacer_([] { return double(SDL_GetPerformanceCounter()) / double(SDL_GetPerformanceFrequency()); },
                 // Waits until the time is up or an event is there to be read, whichever is first.
                 [](double s) { SDL_WaitEventTimeout(nullptr, int(s * 1000) + 1); }) {
  restPacer_.SetRate(IdleThrottle::kRestRate);
}

Game::~Game() {
  runtime_.reset();  // components may still write the store as they go
  inspector_.reset();  // its GL objects go before the window's context
  window_.reset();
  if (store_) KeyValueStore::SetCurrent(nullptr);
  store_.reset();
  if (!replayDataDir_.empty()) {
    std::error_code ec;
    std::filesystem::remove_all(replayDataDir_, ec);
    DataDirectory::SetOverride("");
  }
}

bool Game::PrepareReplay(std::string& error) {
  replay_ = std::make_unique<Replay>();
  if (!LoadReplay(options_.replay, AppVersion(), *replay_, error)) return false;
  const Replay& r = *replay_;
  if (options_.frames && *options_.frames > long(r.frames.size())) {
    error = Format("--frames {}: the replay {} holds {} frames", *options_.frames, options_.replay, r.frames.size());
    return false;
  }
  if (!options_.frames) options_.frames = long(r.frames.size());
  options_.seed = r.seed;
  options_.seedGiven = true;
  options_.scene = r.scene;
  options_.sceneFile.clear();
  options_.mode = r.mode ? std::optional<int>(r.mode) : std::nullopt;
  options_.progression = r.progression ? std::optional<int>(r.progression) : std::nullopt;
  options_.width = r.windowWidth;
  options_.height = r.windowHeight;
  options_.fullscreen = false;
  // The replayed run writes its progress and analytics apart from the player's.
  std::string dir = (std::filesystem::temp_directory_path() / "lightfingers-replay-XXXXXX").string();
  if (!mkdtemp(dir.data())) {
    error = "cannot make a folder for the replay's run in " + std::filesystem::temp_directory_path().string();
    return false;
  }
  replayDataDir_ = dir;
  DataDirectory::SetOverride(dir);
  if (!r.houseAds.empty()) {
    std::ofstream out(std::filesystem::path(dir) / ads::HouseAdSettings::kFileName, std::ios::binary);
    if (!out.write(r.houseAds.data(), std::streamsize(r.houseAds.size()))) {
      error = "cannot write the replay's house ad settings in " + dir;
      return false;
    }
  }
  return true;
}

void Game::StartRecording() {
  Replay start;
  start.version = std::string(AppVersion());
  for (const auto& e : store_->Entries())
    start.store.push_back({e.key, e.type == KeyValueStore::ValueType::Float, e.intValue, e.floatValue});
  std::string text, why;
  const std::string ads = (std::filesystem::path(DataDirectory::Path()) / ads::HouseAdSettings::kFileName).string();
  if (std::filesystem::exists(ads) && ReadTextFile(ads, text, why)) start.houseAds = text;
  recorder_ = &runtime_->Install(std::make_unique<InputRecorder>(std::move(start)));
}

void Game::NoteApp(const InputEvent& event) {
  if (recorder_) recorder_->NoteApp(event);
}

void Game::ApplyAppInput(const InputEvent& event) {
  switch (event.kind) {
    case InputEvent::Kind::FocusLost: PauseOnFocusLoss(); break;
    case InputEvent::Kind::AppState: ReportAppState(*runtime_, event.n == 1); break;
    case InputEvent::Kind::Fullscreen: DB::appFullscreen(event.on ? 1 : 0); break;
    default: break;
  }
}

bool Game::Start(std::string& error) {
  Log::SetEcho(options_.verbose ? LogLevel::Debug : LogLevel::Warning);
  if (!options_.contentDir.empty()) Runtime::SetContentRoot(options_.contentDir);
  if (!options_.dataDir.empty()) DataDirectory::SetOverride(options_.dataDir);
  if (!options_.replay.empty() && !PrepareReplay(error)) return false;
  if (replay_) {
    // The run starts from the stored values it was recorded with, and its writes stay in memory.
    store_ = KeyValueStore::Open(":memory:");
    for (const auto& v : replay_->store) {
      if (v.isFloat) store_->SetFloat(v.key, v.floatValue);
      else store_->SetInt(v.key, v.intValue);
    }
  } else {
    store_ = KeyValueStore::Open(KeyValueStore::DefaultPath());
  }
  KeyValueStore::SetCurrent(store_.get());

  InputScript script;
  if (!options_.script.empty() && !LoadInputScript(options_.script, script, error)) return false;
  if (options_.frames)
    if (auto late = EventsAfter(script, *options_.frames); !late.empty())
      Log::Warning("{}: {} event(s) come after the last frame {} and will not run (the first: /events/{} at frame {})",
                   options_.script, late.size(), *options_.frames, late.front()->index, late.front()->frame);

  if (!options_.headless) {
    WindowOptions w;
    w.width = options_.width;
    w.height = options_.height;
    // The player's last fullscreen choice (F11), unless a screenshot wants the asked-for size.
    w.fullscreen = options_.fullscreen ||
                   (options_.screenshot.empty() && DB::appFullscreen() == 1);
    w.multisample = options_.multisample.value_or(StoredMultisample());
    w.vsync = options_.fpsCap.value_or(1) != 0;
    window_ = Window::Create(w, &error);
    if (!window_) return false;
    // Where the swap does not wait for the display, frames are held to its rate.
    if (options_.fpsCap) pacer_.SetRate(*options_.fpsCap);
    else if (!window_->vsync()) pacer_.SetRate(window_->refreshRate());
  }

  if (window_) {
    inspector_ = std::make_unique<DevTools>(*window_);
    if (!options_.inspect.empty()) inspector_->SetOpen(true);
  }
  runtime_ = std::make_unique<Runtime>();
  uint64_t seed = options_.seed;
  if (!options_.seedGiven)
    seed = options_.headless ? 1 : uint64_t(std::chrono::steady_clock::now().time_since_epoch().count());
  runtime_->random().Seed(seed);

  // The recorder and the replayer see each frame first. A window always
  // records, so that F9 can keep the run for a bug report.
  if (replay_) {
    replayer_ = &runtime_->Install(
        std::make_unique<InputReplayer>(std::move(*replay_), [this](const InputEvent& e) { ApplyAppInput(e); }));
    replay_.reset();
  } else if (!options_.record.empty() || !options_.headless) {
    StartRecording();
    recorder_->replay().seed = seed;
  }

  if (!options_.script.empty()) script_ = &runtime_->Install(std::make_unique<ScriptPlayer>(std::move(script)));
  // The bot's hands come before the controls, like a script's.
  if (!options_.autopilot.empty())
    autopilot_ = &runtime_->Install(std::make_unique<Autopilot>(
        options_.autopilot == "careless" ? Autopilot::Style::Careless : Autopilot::Style::Patient,
        options_.mode.value_or(1), options_.progression.value_or(1), options_.autopilotReport));
  InstallServices();
  if (!renderer_ && window_) {
    error = "the renderer could not start";
    return false;
  }

  // A level asked for on the command line is handed over before any scene
  // loads; the first level manager takes it.
  if (options_.mode) {
    auto choice = std::make_unique<LevelChoice>();
    choice->mode = *options_.mode;
    choice->progression = options_.progression.value_or(1);
    runtime_->Install(std::move(choice));
  }
  if (!LoadFirstScene(error)) return false;
  if (auto* controls = runtime_->Get<TouchControls>()) {
    controls->SetJournal(recorder_);
    controls->SetReplaying(replayer_ != nullptr);
  }
  if (recorder_) {
    Replay& r = recorder_->replay();
    r.scene = options_.scene;
    if (!options_.sceneFile.empty()) ReadTextFile(options_.sceneFile, r.sceneText, error);
    error.clear();
    r.mode = options_.mode.value_or(0);
    r.progression = options_.mode ? options_.progression.value_or(1) : 0;
    r.windowWidth = window_ ? window_->width() : options_.width;
    r.windowHeight = window_ ? window_->height() : options_.height;
  }
  if (options_.mode && !GameManager::ins)
    Log::Warning("--mode: scene \"{}\" has no level manager; the level comes when one starts", options_.scene);
  if (options_.mode && GameManager::ins) {
    const size_t modes = GameManager::ins->modes.size();
    if (size_t(*options_.mode) > modes) {
      error = Format("--mode {} is outside the modes of scene \"{}\": {}", *options_.mode, options_.scene,
                     modes ? Format("1 to {}", modes) : std::string("it has none"));
      return false;
    }
  }
  if (!options_.screenshot.empty())
    if (auto* rs = runtime_->Get<RenderSystem>()) rs->ScreenshotAtFrame(options_.screenshot, *options_.frames);
  lastTicks_ = SDL_GetPerformanceCounter();
  return true;
}

bool Game::LoadFirstScene(std::string& error) {
  if (replayer_ && !replayer_->replay().sceneText.empty())
    return runtime_->LoadSceneText(options_.scene, replayer_->replay().sceneText, &error);
  if (options_.sceneFile.empty()) {
    // The game opens on its splash; a level asked for by number opens at once.
    if (options_.scene.empty()) options_.scene = options_.mode ? "Level" : "Splash";
    return runtime_->LoadSceneNow(options_.scene, &error);
  }
  std::string text, why;
  if (!ReadTextFile(options_.sceneFile, text, why)) {
    error = options_.sceneFile + ": cannot read the scene file: " + why;
    return false;
  }
  options_.scene = std::filesystem::path(options_.sceneFile).stem().string();
  return runtime_->LoadSceneText(options_.scene, text, &error);
}

void Game::InstallServices() {
  Runtime& rt = *runtime_;
  auto& controls = rt.Install(std::make_unique<TouchControls>());
  rt.Install(std::make_unique<PointerCapture>());
  controls.Attach(rt);
  // With the inspector, probes around the engine's services time them.
  auto probe = [&](FrameProfile::Part part, bool start) {
    if (inspector_) rt.Install(inspector_->profile().Probe(part, start));
  };
  probe(FrameProfile::Physics, true);
  rt.Install(std::make_unique<Physics>(rt));
  probe(FrameProfile::Physics, false);
  probe(FrameProfile::Navigation, true);
  rt.Install(std::make_unique<Navigation>());
  probe(FrameProfile::Navigation, false);
  rt.Install(std::make_unique<GuardSensesView>()).enabled = options_.guardSenses;
  AudioDevice::Install(rt, AudioDevice::Create(options_.headless));
  probe(FrameProfile::Animation, true);
  rt.Install(std::make_unique<AnimationSystem>());
  probe(FrameProfile::Animation, false);
  if (window_) {
    std::string error;
    auto renderer = Renderer::Create(&error);
    if (!renderer) {
      Log::Error("renderer: {}", error);
    } else {
      renderer->SetWindowSize(window_->drawableWidth(), window_->drawableHeight());
      renderer_ = &rt.Install(std::move(renderer));
    }
  }
  // The scene first, the interface over it, the inspector over both.
  probe(FrameProfile::Render, true);
  auto& scene = rt.Install(std::make_unique<RenderSystem>(renderer_));
  scene.SetLabelFont(UiFonts::Get(true));
  auto& ui = rt.Install(std::make_unique<UISystem>(renderer_));
  probe(FrameProfile::Render, false);
  if (inspector_) scene.SetOverlay([this] { inspector_->Draw(*runtime_); });
  if (!renderer_) ui.SetScreenSize({float(options_.width), float(options_.height)});
  if (replayer_ && !renderer_) ui.SetScreenSize(replayer_->replay().screen);
  InstallSdkServices(rt, *store_);
}

void Game::Step() {
  using Clock = std::chrono::steady_clock;
  const auto seconds = [](Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); };
  float dt = options_.dt;
  const Clock::time_point waitStart = Clock::now();
  if (window_) {
    // One frame in flight: the last one must be done before this one is drawn.
    window_->WaitForPresentedFrame();
  }
  const Clock::time_point frameStart = Clock::now();
  if (window_) {
    PumpEvents();
    if (!replayer_) UpdatePointerCapture();
    uint64_t now = SDL_GetPerformanceCounter();
    dt = float(double(now - lastTicks_) / double(SDL_GetPerformanceFrequency()));
    lastTicks_ = now;
  }
  if (replayer_) {
    // The recorded frame times and inputs, whatever the clock says.
    const long next = runtime_->time().frameCount + 1;
    dt = replayer_->frameTime(next);
    replayer_->ApplyBetween(*runtime_, next);
  }
  if (recorder_) recorder_->FrameStarting(dt);
  runtime_->Frame(dt);
  const Clock::time_point frameEnd = Clock::now();
  if (inspector_ && inspector_->open()) InspectAsked();
  auto* rs = runtime_->Get<RenderSystem>();
  if (rs) rs->FinishFrame(*runtime_, window_.get());
  if (inspector_ && inspector_->open()) {
    inspector_->profile().Add(FrameProfile::Render, rs ? rs->lastTiming().glCalls + rs->lastTiming().present : 0);
    inspector_->profile().FrameDone(seconds(waitStart, Clock::now()));
  }
  // The first frames load shaders and warm caches; the split is of play.
  if (options_.frameStats && runtime_->time().frameCount > 10) {
    const RenderSystem::Timing timing = rs ? rs->lastTiming() : RenderSystem::Timing{};
    frameSplit_.Add(FrameSplit::Logic, seconds(frameStart, frameEnd) - timing.sceneLists);
    frameSplit_.Add(FrameSplit::SceneLists, timing.sceneLists);
    frameSplit_.Add(FrameSplit::GlCalls, timing.glCalls);
    frameSplit_.Add(FrameSplit::GlWait, seconds(waitStart, frameStart) + timing.present);
    if (renderer_) {
      const FrameStats& drawn = renderer_->lastFrameStats();
      frameSplit_.AddDraws(drawn.meshDraws, drawn.meshBatches, drawn.culledDraws, rs ? rs->hiddenByRooms() : 0);
    }
    frameSplit_.FrameDone();
  }
  if (window_) {
    // A replay, an explicit --fps-cap and the open inspector's graphs keep the frame rate.
    const bool mayRest = !replayer_ && !options_.fpsCap && !(inspector_ && inspector_->open());
    idle_.Frame(sawEvent_, mayRest && IdleThrottle::StandsStill(*runtime_, background_), dt);
    sawEvent_ = false;
    if (idle_.resting()) restPacer_.FrameDone();
    else pacer_.FrameDone();
  }
}

void Game::PumpEvents() {
  auto* controls = runtime_->Get<TouchControls>();
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    sawEvent_ = true;
    // F1, and what the open inspector uses, are not the game's.
    if (inspector_ && inspector_->HandleEvent(&e)) continue;
    switch (e.type) {
      case SDL_QUIT: quit_ = true; break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && window_->Refresh() && renderer_)
          renderer_->SetWindowSize(window_->drawableWidth(), window_->drawableHeight());
        if (replayer_) break;  // the replay holds what the window did
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
          pointerFreed_ = true;
          NoteApp({.kind = InputEvent::Kind::FocusLost});
          PauseOnFocusLoss();
        }
        if (const int background = BackgroundOf(e.window.event); background >= 0) {
          background_ = background == 1;
          NoteApp({.kind = InputEvent::Kind::AppState, .n = background});
          ReportAppState(*runtime_, background == 1);
        }
        break;
      case SDL_KEYDOWN:
        // F9 keeps the run so far for a bug report.
        if (e.key.keysym.sym == SDLK_F9 && !e.key.repeat && recorder_) {
          std::string why;
          const std::string path = SaveReplayNow(why);
          if (path.empty()) Log::Error("replay: {}", why);
          else std::printf("lightfingers: replay of this run saved to %s\n", path.c_str());
        }
        if (replayer_) break;
        if (IsFullscreenToggle(e.key)) ToggleFullscreen();
        // Tab lets go of the mouse so the on-screen controls can be used with it.
        if (e.key.keysym.sym == SDLK_TAB && !e.key.repeat) pointerFreed_ = !pointerFreed_;
        // F3 shows and hides what guards sense.
        if (e.key.keysym.sym == SDLK_F3 && !e.key.repeat)
          if (auto* senses = runtime_->Get<GuardSensesView>()) senses->enabled = !senses->enabled;
        break;
      case SDL_MOUSEBUTTONDOWN:
        if (!replayer_ && pointerFreed_ && controls && !controls->pointerCaptured()) {
          auto* ui = runtime_->Get<UISystem>();
          Vec2 p{float(e.button.x), float(e.button.y)};
          float sx = float(window_->drawableWidth()) / float(window_->width());
          float sy = float(window_->drawableHeight()) / float(window_->height());
          // Anywhere on the view takes the mouse back, the look area too;
          // only the controls drawn over it keep it free.
          if (ui && !ui->PointerOverControl(*runtime_, {p.x * sx, p.y * sy})) pointerFreed_ = false;
        }
        break;
      default: break;
    }
    if (controls) controls->HandleEvent(&e);
  }
}

void Game::UpdatePointerCapture() {
  auto* controls = runtime_->Get<TouchControls>();
  auto* capture = runtime_->Get<PointerCapture>();
  if (!controls || !capture) return;
  // The game says when it wants mouse look; the player may have let go (Tab).
  bool want = capture->wanted() && !pointerFreed_ && !(inspector_ && inspector_->open());
  if (want != controls->pointerCaptured()) controls->SetPointerCaptured(want);
}

void Game::InspectAsked() {
  if (!options_.inspect.empty()) {
    // --inspect: the object may come a few frames after the start.
    if (GameObject* o = runtime_->Find(options_.inspect)) {
      inspector_->Select(o);
      options_.inspect.clear();
    }
  }
  if (inspector_->edited() && recorder_ && !editWarned_) {
    editWarned_ = true;
    Log::Warning("inspector: the run was changed by hand; its replay does not hold the change and goes another way from here");
  }
}

void Game::ToggleFullscreen() {
  if (!window_ || !window_->SetFullscreen(!window_->fullscreen())) return;
  NoteApp({.kind = InputEvent::Kind::Fullscreen, .on = window_->fullscreen()});
  ApplyAppInput({.kind = InputEvent::Kind::Fullscreen, .on = window_->fullscreen()});
}

void Game::PauseOnFocusLoss() {
  // A player who looks away finds the level paused, as with the pause
  // button, without an interstitial counting down to nobody meanwhile.
  // An offer holds the player still while time runs on, so a guard could
  // catch a player who is not there: the level pauses under it too.
  UIManager* ui = UIManager::ins.get();
  const bool underOffer = GameManager::ins && ui && ui->OfferOpen() && !ui->gameEnded &&
                          runtime_->time().timeScale > 0;
  if (PlayPointerCapture::Playing() || underOffer) GameManager::ins->PauseWhileAway();
}

std::vector<std::string> Game::scriptFailures() const {
  return script_ ? script_->failures() : std::vector<std::string>{};
}

std::string Game::SaveReplayNow(std::string& error) {
  if (!recorder_) return error = "this run is not being recorded", "";
  if (recorder_->replay().frames.empty()) return error = "no frame has run yet", "";
  const std::filesystem::path dir = std::filesystem::path(DataDirectory::Path()) / "replays";
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) return error = "cannot make " + dir.string() + ": " + ec.message(), "";
  // Named by the local time it was kept at; a second press in the same second gets a number.
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  // The name is claimed by creating the file exclusively, so two games sharing
  // a data folder can never both pick it and overwrite one another's replay.
  std::filesystem::path path = dir / (std::string("replay-") + stamp + ".json");
  int claimed = -1;
  for (int n = 2; n < 1000; ++n) {
    claimed = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    if (claimed >= 0 || errno != EEXIST) break;
    path = dir / (std::string("replay-") + stamp + "-" + std::to_string(n) + ".json");
  }
  if (claimed < 0) return error = "cannot make a new file in " + dir.string() + ": " + std::strerror(errno), "";
  ::close(claimed);
  if (!SaveReplay(path.string(), recorder_->replay(), error)) {
    std::filesystem::remove(path, ec);
    return "";
  }
  return path.string();
}

int Game::Run() {
  std::string error;
  if (!Start(error)) {
    Log::Error("{}", error);
    return 1;
  }
  for (long frame = 0; !quit_ && !(autopilot_ && autopilot_->finished()) && (!options_.frames || frame < *options_.frames);
       ++frame) {
    Step();
    if (!runtime_->sceneChangeError().empty()) break;
  }
  if (const std::string& failed = runtime_->sceneChangeError(); !failed.empty()) {
    // A scene that cannot be loaded (a damaged or missing file) would leave
    // the player before a full loading bar for good: say so and stop.
    if (window_ && options_.script.empty() && options_.screenshot.empty() && options_.replay.empty() &&
        options_.autopilot.empty()) {
      const std::string text = failed + "\n\nThe game's files may be damaged or missing; installing it again should help.";
      SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Lightfingers cannot go on", text.c_str(),
                               static_cast<SDL_Window*>(window_->sdlWindow()));
    }
    return 1;
  }
  if (options_.frameStats) std::fprintf(stderr, "%s\n", frameSplit_.Report().c_str());
  int code = 0;
  if (recorder_ && !options_.record.empty() && !SaveReplay(options_.record, recorder_->replay(), error)) {
    Log::Error("{}", error);
    code = 1;
  }
  if (replayer_ && !replayer_->divergences().empty()) code = 3;
  if (autopilot_) {
    if (!autopilot_->WriteReport()) code = 1;
    else if (autopilot_->report().result == AutopilotReport::Result::Unfinished) code = 5;
  }
  if (!options_.screenshot.empty()) {
    auto* rs = runtime_->Get<RenderSystem>();
    if (!rs || !rs->screenshot().written) {
      Log::Error("no screenshot written to {}", options_.screenshot);
      code = 1;
    }
  }
  if (!options_.dumpState.empty() && !WriteState(options_.dumpState, *runtime_, *store_, error)) {
    Log::Error("{}", error);
    code = 1;
  }
  if (!scriptFailures().empty()) code = code ? code : 3;
  return code;
}

}  // namespace lf::app
