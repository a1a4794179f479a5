#pragma once

#include "pictures/pictureloader.h"

#include <functional>
#include <vector>

namespace milfolio {

// One picture file to decode, at `targetSide` pixels on its longest side (0: full size).
struct DecodeJob {
    QString path;
    int targetSide = 0;
};

// Decodes `jobs` through `loader` and hands each result to `take` on the calling thread, in
// job order; `before(k)` (may be empty) runs on the calling thread just before job k's result
// is awaited. When the loader is thread-safe, up to `threads` jobs (0: one per core) decode
// at once on worker threads, never more than 2 x threads results ahead of `take`; otherwise
// each job decodes on the calling thread between its `before` and its `take`. Once `take`
// returns false nothing more is handed over and jobs not yet begun are skipped. Returns when
// no worker runs any more, with the number of results handed over.
int DecodeInOrder(const PictureLoader &loader, const std::vector<DecodeJob> &jobs, bool upright,
                  const std::function<void(int k)> &before,
                  const std::function<bool(int k, LoadedPicture &&result)> &take, int threads = 0);

} // namespace milfolio
