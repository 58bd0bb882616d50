#pragma once

#include <functional>
#include <string>

#include "game/ui/RecyclingScrollContent.h"

namespace game {

// One line of the log window: the message and its stack trace as shown (with their colour tags),
// and what a tap on the line does with the stack trace.
class LogMessageNodeData : public IListItemData {
public:
    using ClickAction = std::function<void(const std::string&)>;

    LogMessageNodeData(std::string text, std::string stackTrace, ClickAction onClickAction)
        : Text(std::move(text)),
          StackTrace(std::move(stackTrace)),
          OnClickAction(std::move(onClickAction)) {}

    std::string Text;
    std::string StackTrace;
    ClickAction OnClickAction;
};

}  // namespace game
