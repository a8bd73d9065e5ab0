// The face for Chinese text meant to be read at length (the running page's log): the first
// of a list of screen faces that the system has, else 宋体.
#pragma once

namespace ssz {

// In this order: 微软雅黑 (Microsoft YaHei, on every Windows since Vista), Noto Sans CJK SC,
// Droid Sans Fallback (Linux systems, where Wine runs), and 宋体 when none of them is
// installed. Looked up once per process.
const wchar_t* ReadableCjkFace();

}  // namespace ssz
