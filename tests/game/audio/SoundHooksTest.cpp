/*
 * Checks the hooks that turn a button click or an animation event into an effect. Neither hook is
 * handed the manager, so each test makes one first and then reads clip and volume from its pool
 * sources.
 */
#include <string>
#include <vector>

#include "AudioManagerFixture.h"
#include "engine/ui/Button.h"
#include "game/audio/AnimationEventRelay.h"
#include "game/audio/ButtonWithSound.h"

namespace audio_test {
namespace {

TEST_F(AudioManagerTest, AButtonWithSoundPlaysItsEffectAtHalfVolumeOnEveryClick) {
    // Two sources, because no frame passes between the two presses: with one, the second effect
    // would be dropped and the check on source 1 would have nothing to read.
    auto& manager = MakeManager(2);
    auto& object = engine::GameObject::Create("Button");
    auto& button = object.AddComponent<engine::Button>();
    int clicks = 0;
    button.OnClick().AddListener([&] { ++clicks; });
    object.AddComponent<game::ButtonWithSound>()._seClipName = "Se_Jump";
    button.Press();
    button.Press();
    EXPECT_EQ(clicks, 2);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(Pool(manager, i).GetClip()->GetName(), "Se_Jump");
        EXPECT_FLOAT_EQ(Pool(manager, i).GetVolume(), 0.5f);
    }

    // An empty name is a name no clip has: the click goes on without sound or complaint.
    manager.StopAllSe();
    auto& silent = engine::GameObject::Create("Silent");
    silent.AddComponent<engine::Button>();
    silent.AddComponent<game::ButtonWithSound>();
    ClearLogs();
    silent.GetComponent<engine::Button>()->Press();
    EXPECT_FALSE(Pool(manager, 0).GetClip());
    EXPECT_TRUE(Logs().empty());
}

TEST_F(AudioManagerTest, AnimationEventRelayHandsValuesToItsSubscribersAndPlaysEffects) {
    auto& manager = MakeManager();
    auto& relay = engine::GameObject::Create("Animated").AddComponent<game::AnimationEventRelay>();
    relay.IntEvent(3);  // nobody subscribed yet: nothing happens
    relay.FloatEvent(0.5f);
    relay.StringEvent("x");
    std::vector<std::string> heard;
    relay.IntAction = [&](int v) { heard.push_back("int " + std::to_string(v)); };
    relay.FloatAction = [&](float v) { heard.push_back("float " + std::to_string(v)); };
    relay.StringAction = [&](const std::string& v) { heard.push_back("string " + v); };
    relay.IntEvent(7);
    relay.FloatEvent(0.25f);
    relay.StringEvent("hello");
    // std::to_string writes a float with six decimals, hence 0.250000; the order shows that each
    // event reached its own subscriber at once.
    EXPECT_EQ(heard, (std::vector<std::string>{"int 7", "float 0.250000", "string hello"}));

    relay.PlaySeEvent("Se_Jump");
    EXPECT_EQ(Pool(manager, 0).GetClip()->GetName(), "Se_Jump");
    // The relay plays at full volume, where the button plays at half.
    EXPECT_FLOAT_EQ(Pool(manager, 0).GetVolume(), 1.0f);
    EXPECT_TRUE(Logs().empty());
}

}  // namespace
}  // namespace audio_test
