/*
 * Drives a log window that lists engine log messages and can show the stack trace of one of them.
 * The fixture wires the window by hand (canvas, list view, line template, trace view) and leaves
 * it inactive. Once Initialize has run, a message written to the engine log becomes a line of the
 * recycling list if the window's filters let it through, and tapping that line swaps the list for
 * its trace. The capture tests write messages and read the outcome back from the list's items.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/debug/LogMessageNode.h"
#include "game/debug/LogMessageWindow.h"
#include "game/ui/RecyclingScrollContent.h"
#include "support/EngineFixture.h"

namespace {

using engine::GameObject;
using engine::LogType;
using game::LogMessageNode;
using game::LogMessageWindow;

engine::RectTransform& MakeRect(const std::string& name, engine::Transform& parent) {
    return static_cast<engine::RectTransform&>(
        GameObject::Create<engine::RectTransform>(name, &parent).GetTransform());
}

// A window as the panel builds it: list view with a recycling list of text lines, and the
// stack-trace view with its label.
class LogMessageWindowTest : public testing_support::EngineTest {
protected:
    // The window's fields are filled right after AddComponent, and its object is switched off only
    // at the end, so each test starts from a wired but hidden window.
    LogMessageWindowTest() {
        engine::Screen::SetSize(540, 960);
        auto& canvas = GameObject::Create<engine::RectTransform>("Canvas");
        canvas.AddComponent<engine::Canvas>();
        auto& scaler = canvas.AddComponent<engine::CanvasScaler>();
        scaler.SetReferenceResolution({600, 1000});
        engine::RectTransform& root = MakeRect("Window", canvas.GetTransform());
        window = &root.GetGameObject().AddComponent<LogMessageWindow>();
        window->_canvasScaler = scaler;
        window->_windowObject = root.GetGameObject();
        engine::RectTransform& list = MakeRect("List", root);
        window->_logListObject = list.GetGameObject();
        engine::RectTransform& content = MakeRect("Content", list);
        content.SetAnchors({0, 1}, {0, 1});
        content.SetPivot({0, 1});
        lines = &list.GetGameObject().AddComponent<game::RecyclingScrollContent>();
        window->_recyclingScrollContent = *lines;
        lines->_contentRoot = content;
        lines->_itemSize = {500, 30};
        // Builds one line of the list, with the label on a child object. Each item comes from
        // here, which is what lets Line() cast items to LogMessageNode.
        lines->_itemObject = engine::Template<game::ListItemBase>([](engine::Transform* parent) {
            engine::RectTransform& line = MakeRect("Line", *parent);
            auto& node = line.GetGameObject().AddComponent<LogMessageNode>();
            node._text = MakeRect("Text", line).GetGameObject().AddComponent<engine::Text>();
            return &node;
        });
        engine::RectTransform& trace = MakeRect("Trace", root);
        // Known starting size: Initialize is expected to replace the width of 100 and keep the
        // height of 77.
        trace.SetSizeDelta({100, 77});
        window->_stackTraceObject = trace.GetGameObject();
        window->_stackTraceText = trace.GetGameObject().AddComponent<engine::Text>();
        window->_stackTraceRect = trace;
        root.GetGameObject().SetActive(false);
    }

    const LogMessageNode& Line(std::size_t k) const {
        return static_cast<const LogMessageNode&>(*lines->Items().at(k).Get());
    }
    std::string LineText(std::size_t k) const { return Line(k)._text->GetText(); }

    LogMessageWindow* window = nullptr;
    game::RecyclingScrollContent* lines = nullptr;
};

// The window is never shown here, so this also proves that capture depends on Initialize and not
// on the window being visible.
TEST_F(LogMessageWindowTest, CapturesOnlyOnceInitialisedAndUntilDestroyed) {
    engine::Log::Info("before");
    EXPECT_EQ(lines->ItemCount(), 0u);
    window->Initialize();
    window->Initialize();  // a second call does not list every message twice
    EXPECT_FLOAT_EQ(window->_stackTraceRect->GetWidth(), 550.0f);
    EXPECT_FLOAT_EQ(window->_stackTraceRect->GetHeight(), 77.0f);
    engine::Log::Info("while hidden");
    // One line, not two: "before" is not listed afterwards, and the repeated Initialize did not
    // add a second listener.
    EXPECT_EQ(lines->ItemCount(), 1u);
    EXPECT_EQ(LineText(0), "while hidden");

    engine::Destroy(window->GetGameObject());
    // Runs a frame so that the destruction has taken effect before the next message is written.
    // The test then passes by not crashing.
    Frame();
    engine::Log::Info("after");  // must not reach the destroyed window
}

// Plain logs and warnings repeat freely. Errors, asserts and exceptions share one filter keyed on
// the trace and not on the text, so "broken again" is dropped because "broken" already came from
// "at C".
TEST_F(LogMessageWindowTest, ColoursByTypeAndListsAnErrorFromOnePlaceOnce) {
    window->Initialize();
    struct Entry {
        LogType type;
        const char* text;
        const char* trace;
        const char* shown;  // nullptr: not listed
    };
    // The two empty texts carry traces used nowhere else, so only the missing text can keep them
    // out. The list grows to 5 at "broken", holds for two entries, reaches 7 at the assert from
    // "at E" and stays there.
    const Entry entries[] = {
        {LogType::Log, "plain", "at A", "plain"},
        {LogType::Log, "plain", "at A", "plain"},
        {LogType::Warning, "careful", "at B", "<color=yellow>careful</color>"},
        {LogType::Warning, "careful", "at B", "<color=yellow>careful</color>"},
        {LogType::Error, "broken", "at C", "<color=red>broken</color>"},
        {LogType::Error, "broken again", "at C", nullptr},
        {LogType::Assert, "assert", "at C", nullptr},  // the same red trace
        {LogType::Exception, "thrown", "at D", "<color=red>thrown</color>"},
        {LogType::Assert, "assert", "at E", "<color=red>assert</color>"},
        {LogType::Error, "", "at F", nullptr},
        {LogType::Log, "", "at G", nullptr},
    };
    std::size_t listed = 0;
    for (const Entry& e : entries) {
        engine::Log::Write(e.type, e.text, e.trace);
        SCOPED_TRACE(e.text);
        if (e.shown != nullptr) {
            // gtest evaluates a macro argument once, so listed goes up by exactly one for an entry
            // that is shown.
            ASSERT_EQ(lines->ItemCount(), ++listed);
            EXPECT_EQ(LineText(listed - 1), e.shown);
        }
        // For entries with no expected text, this is the check that the list did not grow.
        EXPECT_EQ(lines->ItemCount(), listed);
    }
    // The trace takes the same colour tag as the message. Index 2 is the first warning and index 4
    // the first error.
    EXPECT_EQ(Line(2).NodeData()->StackTrace, "<color=yellow>at B</color>");
    EXPECT_EQ(Line(4).NodeData()->StackTrace, "<color=red>at C</color>");
}

// One window goes through the whole sequence, so the order of steps matters: the counts after the
// reset rely on the error logged before it.
TEST_F(LogMessageWindowTest, ViewsTapAndReset) {
    window->Initialize();
    window->Show();
    EXPECT_TRUE(window->_windowObject->GetActiveSelf());
    EXPECT_TRUE(window->_logListObject->GetActiveSelf());
    EXPECT_FALSE(window->_stackTraceObject->GetActiveSelf());

    engine::Log::Write(LogType::Error, "bad", "Update of X on 'y'");
    // Line() returns a const reference, while a tap needs a mutable node. The node itself was not
    // created const, so the cast is legal.
    const_cast<LogMessageNode&>(Line(0)).OnClickButton();
    EXPECT_FALSE(window->_logListObject->GetActiveSelf());
    EXPECT_TRUE(window->_stackTraceObject->GetActiveSelf());
    EXPECT_EQ(window->_stackTraceText->GetText(), "<color=red>Update of X on 'y'</color>");

    window->OnClickBackButton();
    EXPECT_TRUE(window->_logListObject->GetActiveSelf());
    EXPECT_FALSE(window->_stackTraceObject->GetActiveSelf());

    // Reset clears the lines and the trace text, but not the memory of which error traces were
    // already seen.
    window->OnClickResetButton();
    EXPECT_EQ(lines->ItemCount(), 0u);
    EXPECT_EQ(window->_stackTraceText->GetText(), "");
    engine::Log::Write(LogType::Error, "bad", "Update of X on 'y'");  // seen before the reset
    // Has the same trace as the error above but is a warning, which the filter for repeated errors
    // ignores. It is the single line counted next.
    engine::Log::Write(LogType::Warning, "w", "Update of X on 'y'");
    EXPECT_EQ(lines->ItemCount(), 1u);

    window->Hide();
    EXPECT_FALSE(window->_windowObject->GetActiveSelf());
    // Hiding the window does not stop the capture, so the count goes from 1 to 2.
    engine::Log::Info("still captured");
    EXPECT_EQ(lines->ItemCount(), 2u);
    window->Show();  // opens on the list view
    EXPECT_TRUE(window->_logListObject->GetActiveSelf());
}

// Covers a node handed a record it cannot use: it must neither touch its label nor keep the
// record.
TEST_F(LogMessageWindowTest, ALineGivenAnotherRecordTypeKeepsItsLabelAndIgnoresTaps) {
    struct Other : game::IListItemData {};
    auto& node =
        MakeRect("Line", window->GetTransform()).GetGameObject().AddComponent<LogMessageNode>();
    // The label sits on the line's own object here, as the node only needs its _text field set.
    node._text = node.GetGameObject().AddComponent<engine::Text>();
    node._text->SetText("old");
    node.UpdateItem(std::make_shared<Other>());
    EXPECT_EQ(node._text->GetText(), "old");
    EXPECT_EQ(node.NodeData(), nullptr);
    node.OnClickButton();  // nothing to call: no crash
}

}  // namespace
