#pragma once

// The two bitmaps of a treasure: its picture and its mask.
enum class ImageKind { Picture, Mask };

// Both kinds, the picture first: the order the pack file holds them in.
inline constexpr ImageKind ImageKinds[] = {ImageKind::Picture, ImageKind::Mask};
