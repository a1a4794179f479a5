#pragma once

#include "page/pagemodel.h"

namespace milfolio {

// Exchanges the pictures (file, picture, aspect) and titles of slots d and t by loading each
// file into the other slot; frames keep their geometry. Either both slots change or, when a
// file cannot be loaded any more, neither does and the outcome is Failed with the message.
LoadOutcome SwapSlotPictures(PageModel &model, int d, int t);

} // namespace milfolio
