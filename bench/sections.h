#pragma once
// The benchmark's sections, each a set of side-by-side comparisons.

#include "bench/bench.h"

namespace bench {

void IndexSearchBench(const Options& options);
void PictureLoadingBench(const Options& options);
void PictureChecksBench(const Options& options);
void PictureBoundBench(const Options& options);
void DrawingBench(const Options& options);
void AnimationBench(const Options& options);
void FloodBench(const Options& options);
void DialogBench(const Options& options);
void BuildBench(const Options& options);
void LibraryOpenBench(const Options& options);
void StrokeBench(const Options& options);
void StrokeDialogBench(const Options& options);

}  // namespace bench
