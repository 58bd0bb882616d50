#pragma once

#include <string>
#include <string_view>
#include <unordered_set>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"

namespace engine {
class CanvasScaler;
class RectTransform;
class Text;
}  // namespace engine

namespace game {

class RecyclingScrollContent;

// An in-game viewer of the application log. Once initialised it receives every entry the engine
// logs, shown or hidden, until it is destroyed: one line per message, warnings in yellow, errors
// in red, and an error from a place already listed only once. Tapping a line shows its stack
// trace; the back button returns to the list and the reset button empties it.
class LogMessageWindow : public engine::Component {
public:
    static constexpr float Spacing = 50.0f;

    // Sizes the stack-trace label to the reference width and starts capturing.
    void Initialize();
    void Show();
    void Hide();
    void OnClickBackButton();
    void OnClickResetButton();
    void OnDestroy() override;
    ~LogMessageWindow() override;

    bool IsCapturing() const { return _listenerId != 0; }

    // Scene content.
    engine::Ref<engine::CanvasScaler> _canvasScaler;
    engine::Ref<engine::GameObject> _windowObject;
    engine::Ref<engine::GameObject> _logListObject;
    engine::Ref<RecyclingScrollContent> _recyclingScrollContent;
    engine::Ref<engine::GameObject> _stackTraceObject;
    engine::Ref<engine::Text> _stackTraceText;
    engine::Ref<engine::RectTransform> _stackTraceRect;

private:
    void UpdateLogText(std::string_view text, std::string_view stackTrace, engine::LogType type);
    void ShowStackTrace(const std::string& text);

    float _textWidth = 0.0f;
    // Every stack trace already listed, as shown (tags included); kept through a reset, so an
    // error seen once stays hidden. Only ever asked whether it holds one, hence a set.
    std::unordered_set<std::string> _stackTraceList;
    engine::Log::ListenerId _listenerId = 0;
};

}  // namespace game
