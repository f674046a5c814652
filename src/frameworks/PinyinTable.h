#pragma once

// The generated initials table (tools/pinyin/gen_pinyin_table.py).
namespace lnjxc::pinyin_table {
constexpr unsigned kBmpFirst = 0x3400;
constexpr unsigned kBmpLast = 0x9FFF;
extern const char kBmp[];
struct Entry {
    unsigned codePoint;
    char letter;
};
extern const Entry kOther[];
extern const int kOtherCount;
}  // namespace lnjxc::pinyin_table
