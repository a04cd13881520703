#pragma once

// The three texts of a pack, in the order the pack file holds them.
enum class PackText { Detail, Comment, Copyright };

constexpr int PackTextCount = 3;
