/*
 * Binds a list line to its current item: UpdateItem keeps the item and shows its text, and a tap
 * passes its stack trace on.
 */
#include "game/debug/LogMessageNode.h"

#include "engine/ui/Text.h"

namespace game {

void LogMessageNode::UpdateItem(const std::shared_ptr<IListItemData>& data) {
    _nodeData = std::dynamic_pointer_cast<LogMessageNodeData>(data);
    if (_nodeData && _text) {
        _text->SetText(_nodeData->Text);
    }
}

void LogMessageNode::OnClickButton() {
    if (_nodeData && _nodeData->OnClickAction) {
        _nodeData->OnClickAction(_nodeData->StackTrace);
    }
}

}  // namespace game
