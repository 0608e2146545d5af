// Scenes: the twelve pictures of the new-container dialog. Pictures 0-5 show
// each base container with the component palette and a design tool,
// pictures 6-11 the same containers with their unit source.
#pragma once

#include <vector>

#include "Graphics.h"

inline constexpr int PictureWidth = 166;
inline constexpr int PictureHeight = 229;
inline constexpr int PictureCount = 12;
inline constexpr int ContainerKinds = 6;  // in the order of the base container indices
inline constexpr TColor SceneBackground = RGB(0, 64, 64);

// Picture `index` (0..11) as a 166 x 229 bitmap.
Owned<TBitmap> DrawScene(int index);
std::vector<Owned<TBitmap>> DrawScenes();
