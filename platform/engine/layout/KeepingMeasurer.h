#pragma once
// A measurer that remembers every width it was asked for, whatever the number, in front of
// another: the widths a page's words were measured to ahead of its first layout (in pieces,
// between the messages of its view) are there when that layout asks. Its answers are those
// of the measurer behind it. Used by the thread that lays out its document.
#include <memory>

#include "platform/engine/layout/TextMeasurer.h"

namespace engine {

std::shared_ptr<TextMeasurer> CreateKeepingMeasurer(std::shared_ptr<TextMeasurer> behind);

}  // namespace engine
