#pragma once

namespace milfolio {

// Makes libheif decode HEVC (HEIC) pictures through libde265 on several threads of its own
// (libheif's built-in decoder uses one); safe to call from any thread, any number of times.
// The pictures come out as libde265 decodes them: planar YCbCr at the stream's bit depth.
void UseThreadedHevcDecoder();

} // namespace milfolio
