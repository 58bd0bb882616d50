#pragma once

#include <memory>

#include "engine/core/Ref.h"
#include "game/debug/LogMessageNodeData.h"
#include "game/ui/RecyclingScrollContent.h"

namespace engine {
class Text;
}

namespace game {

// One visible line of the log window's list.
class LogMessageNode : public ListItemBase {
public:
    // Shows a LogMessageNodeData; anything else leaves the label as it was and the line inert.
    void UpdateItem(const std::shared_ptr<IListItemData>& data) override;
    // Bound to the line's button: hands the line's stack trace to its tap action.
    void OnClickButton();

    const LogMessageNodeData* NodeData() const { return _nodeData.get(); }

    // Scene content.
    engine::Ref<engine::Text> _text;

private:
    std::shared_ptr<LogMessageNodeData> _nodeData;
};

}  // namespace game
