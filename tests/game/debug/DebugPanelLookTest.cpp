#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/scenes/DebugPanel.h"
#include "support/EngineFixture.h"

namespace {

using engine::GameObject;

class DebugPanelLookTest : public testing_support::EngineTest {};

float Bottom(const engine::Graphic& g) {
    return g.GetRectTransform()->GetWorldRect().y;
}

// Whatever a button of the panel carries (a label, a switch's caption and value, the gear icon of
// the panel's switch) goes down with the plate while the button is held, and back up after.
TEST_F(DebugPanelLookTest, WhatAButtonCarriesGoesDownWithItsPressedPlate) {
    GameObject& services = GameObject::Create("Services");
    {
        engine::LifecycleBatch batch;  // as a scene's build: fields are set before Awake
        game::BuildDebugPanel(services.GetTransform(), true);
    }
    Frame();
    const auto buttons = services.GetComponentsInChildren<engine::Button>(true);
    ASSERT_GE(buttons.size(), 6u);
    for (engine::Button* button : buttons) {
        const std::string name =
            button->GetGameObject().GetTransform().GetParent()->GetGameObject().GetName() + "/" +
            button->GetGameObject().GetName();
        SCOPED_TRACE(name);
        std::vector<engine::Graphic*> carried;
        for (engine::Graphic* g :
             button->GetGameObject().GetComponentsInChildren<engine::Graphic>(true)) {
            if (&g->GetGameObject() != &button->GetGameObject()) {
                carried.push_back(g);
            }
        }
        if (carried.empty()) {
            continue;  // a plate with nothing on it (the close button: its cross is the picture)
        }
        std::vector<float> before;
        for (const engine::Graphic* g : carried) {
            before.push_back(Bottom(*g));
        }
        button->ShowPressed(true);
        Frame();
        for (std::size_t i = 0; i < carried.size(); ++i) {
            EXPECT_LT(Bottom(*carried[i]), before[i] - 1.0f)
                << carried[i]->GetGameObject().GetName();
        }
        button->ShowPressed(false);
        Frame();
        for (std::size_t i = 0; i < carried.size(); ++i) {
            EXPECT_FLOAT_EQ(Bottom(*carried[i]), before[i])
                << carried[i]->GetGameObject().GetName();
        }
    }
}

}  // namespace
