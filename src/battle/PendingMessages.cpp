// Messages the battle sends by design whose receivers are still to come: declared, so that the
// engine's check of message names takes them.
#include "platform/core/Reflection.h"

namespace tv {
namespace {

// The result panel's experience bar takes it when the battle earned nothing.
[[maybe_unused]] const MessageName zeroPoint{"ZeroPoint"};

}  // namespace
}  // namespace tv
