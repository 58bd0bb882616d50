/*
 * Subscribes to the engine log and turns entries into list items with colour tags. An entry passes
 * from the listener to UpdateLogText and on to the scroll content; tapping its line comes back
 * through the item's action to ShowStackTrace. The list and the trace view take turns inside one
 * window object, so hiding the window leaves the capture running. Initialize must run before
 * anything is captured.
 */
#include "game/debug/LogMessageWindow.h"

#include <memory>

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/debug/LogMessageNodeData.h"
#include "game/ui/RecyclingScrollContent.h"

namespace game {
namespace {

std::string Wrap(std::string_view openTag, std::string_view body) {
    std::string out;
    // The extra 8 is the length of the closing tag.
    out.reserve(openTag.size() + body.size() + 8);
    out += openTag;
    out += body;
    out += "</color>";
    return out;
}

}  // namespace

void LogMessageWindow::Initialize() {
    if (_canvasScaler) {
        // A reference width of 1080 leaves 1030 for the text. Without a scaler the width keeps its
        // earlier value, which is 0 at first.
        _textWidth = _canvasScaler->GetReferenceResolution().x - Spacing;
    }
    if (_stackTraceRect) {
        _stackTraceRect->SetWidth(_textWidth);
    }
    if (_listenerId != 0) {
        return;  // already capturing: a second subscription would list every message twice
    }
    // The callback holds a Ref and checks it on each call instead of capturing a bare this, which
    // could outlive the window.
    engine::Ref<LogMessageWindow> self = *this;
    _listenerId = engine::Log::Subscribe(
        [self](std::string_view text, std::string_view stackTrace, engine::LogType type) {
            if (LogMessageWindow* window = self.Get()) {
                window->UpdateLogText(text, stackTrace, type);
            }
        });
}

void LogMessageWindow::Show() {
    if (_windowObject) {
        _windowObject->SetActive(true);
    }
    // Reopening starts at the list, even if a stack trace was showing when the window was hidden.
    if (_logListObject) {
        _logListObject->SetActive(true);
    }
    if (_stackTraceObject) {
        _stackTraceObject->SetActive(false);
    }
}

void LogMessageWindow::Hide() {
    if (_windowObject) {
        _windowObject->SetActive(false);
    }
}

void LogMessageWindow::OnClickBackButton() {
    if (_logListObject) {
        _logListObject->SetActive(true);
    }
    if (_stackTraceObject) {
        _stackTraceObject->SetActive(false);
    }
}

void LogMessageWindow::OnClickResetButton() {
    if (_recyclingScrollContent) {
        _recyclingScrollContent->Clear();
    }
    if (_stackTraceText) {
        _stackTraceText->SetText({});
    }
}

LogMessageWindow::~LogMessageWindow() {
    // Covers a window destroyed without OnDestroy having run. If it has run, the listener id is 0
    // and this call does nothing.
    OnDestroy();
}

void LogMessageWindow::OnDestroy() {
    if (_listenerId != 0) {
        engine::Log::Unsubscribe(_listenerId);
        _listenerId = 0;
    }
}

void LogMessageWindow::UpdateLogText(std::string_view text, std::string_view stackTrace,
                                     engine::LogType type) {
    if (text.empty()) {
        return;
    }
    std::string shownText;
    std::string shownTrace;
    switch (type) {
        case engine::LogType::Log:
            shownText = text;
            shownTrace = stackTrace;
            break;
        case engine::LogType::Warning:
            shownText = Wrap("<color=yellow>", text);
            shownTrace = Wrap("<color=yellow>", stackTrace);
            break;
        case engine::LogType::Error:
        case engine::LogType::Assert:
        case engine::LogType::Exception:
            shownText = Wrap("<color=red>", text);
            shownTrace = Wrap("<color=red>", stackTrace);
            // The key includes the colour tag, so a warning with the same trace does not suppress
            // an error. Errors, asserts and exceptions share the red tag and therefore suppress
            // each other, even when their messages differ.
            if (_stackTraceList.contains(shownTrace)) {
                return;
            }
            break;
    }
    _stackTraceList.insert(shownTrace);
    if (!_recyclingScrollContent) {
        return;
    }
    engine::Ref<LogMessageWindow> self = *this;
    // The item owns its strings, because the views passed in belong to the caller.
    _recyclingScrollContent->AddItemData(std::make_shared<LogMessageNodeData>(
        std::move(shownText), std::move(shownTrace), [self](const std::string& trace) {
            if (LogMessageWindow* window = self.Get()) {
                window->ShowStackTrace(trace);
            }
        }));
}

void LogMessageWindow::ShowStackTrace(const std::string& text) {
    if (_logListObject) {
        _logListObject->SetActive(false);
    }
    if (_stackTraceObject) {
        _stackTraceObject->SetActive(true);
    }
    if (_stackTraceText) {
        _stackTraceText->SetText(text);
    }
}

}  // namespace game
