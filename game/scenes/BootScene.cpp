#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Camera.h"
#include "game/audio/AudioManager.h"
#include "game/bot/AutoplayBot.h"
#include "game/frame/AndroidBackKeyManager.h"
#include "game/frame/ApplicationManager.h"
#include "game/frame/BootManager.h"
#include "game/frame/FadeManager.h"
#include "game/frame/SceneTransitionManager.h"
#include "game/frame/StartupOptions.h"
#include "game/scenes/DebugPanel.h"
#include "game/scenes/FrameScenes.h"
#include "game/scenes/Pictures.h"
#include "game/scenes/UiBuild.h"

namespace game {

engine::Camera& BuildMainCamera(engine::Color background) {
    auto& object = engine::GameObject::Create("MainCamera");
    object.SetTag("MainCamera");
    auto& camera = object.AddComponent<engine::Camera>();
    camera.SetBackgroundColor(background);
    camera.GetTransform().SetPosition({0, 0, -10});
    return camera;
}

// The boot scene: the boot component, and the first kept root with the services every later scene
// reaches (scene transitions, the fade cover, the back key, the quit stamp, the start-up options,
// sound, and the bot when one plays).
void BuildBootScene(engine::Scene&, const StartupChoice& choice) {
    BuildMainCamera(engine::Color::Black());

    auto& services = engine::GameObject::Create("BootServices");
    services.AddComponent<SceneTransitionManager>();
    services.AddComponent<AndroidBackKeyManager>();
    services.AddComponent<ApplicationManager>();
    services.AddComponent<StartupOptions>().SetFirstScene(choice.firstScene);
    if (choice.autoplay != AutoplayMode::Off) {
        auto& bot = services.AddComponent<AutoplayBot>();
        bot._mode = choice.autoplay == AutoplayMode::Miss      ? AutoplayBot::Mode::Miss
                    : choice.autoplay == AutoplayMode::Shop    ? AutoplayBot::Mode::Shop
                    : choice.autoplay == AutoplayMode::Decline ? AutoplayBot::Mode::Decline
                                                               : AutoplayBot::Mode::Play;
        // From the title the bot plays the whole loop; straight into a run, it plays that one.
        bot._loop = choice.firstScene == SceneBuildIndex::TitleScene;
    }

    // Music on its own source; the effect pool is large enough for the climber's overlapping
    // jump, landing and damage sounds with the clear jingle and button clicks on top.
    auto& audioObject = engine::GameObject::Create("AudioManager", &services.GetTransform());
    auto& audio = audioObject.AddComponent<AudioManager>();
    audio._bgmAudioSource = audioObject.AddComponent<engine::AudioSource>();
    audio._seAudioSourceObject =
        engine::GameObject::Create("SeAudioSources", &audioObject.GetTransform());
    audio._seAudioSourceCount = 8;
    audio._requiredBgmClipNames = {"Zolvi_OutGame", "Zolvi_InGame_Piano"};
    audio._requiredSeClipNames = {"Zolvi_Clear_Piano", "Se_Jump",   "Se_Landing",
                                  "Se_JustLanding",    "Se_Damage", "Se_Button",
                                  "Se_Purchase",       "Se_Popup",  "Se_Miss"};

    // The cover sits above every other canvas and takes the touches while it is up.
    engine::Canvas& fadeCanvas = ui_build::MakeCanvas("FadeCanvas", 1000, &services.GetTransform());
    auto& fade = fadeCanvas.GetGameObject().AddComponent<FadeManager>();
    engine::Image& cover = ui_build::MakeStretchedPicture(
        "Cover", fadeCanvas.GetTransform(), "UI/Fade/fade_cover", ui_build::Stretch());
    cover.SetRaycastTarget(true);
    auto& animator = fadeCanvas.GetGameObject().AddComponent<engine::Animator>();
    animator.SetController("Anim/Fade");
    fade._fadeImage = cover;
    fade._fadeAnimator = animator;

    BuildSaveProblemNotice(services.GetTransform());
    BuildDebugPanel(services.GetTransform(), DebugPanelWanted());

    auto& boot = engine::GameObject::Create("BootManager").AddComponent<BootManager>();
    boot._dontDestroyObject = services;
}

}  // namespace game
