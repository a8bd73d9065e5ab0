// Pure helpers that read window numbers and score answer-book questions.
#pragma once

#include "base/text.h"

namespace ssz {

// The number written by `text` in the digits "0123456789"; 0 when any character is not
// a digit or the text is empty. A double, so a long text cannot overflow.
double DigitNumber(TextView text);

// The same over the numerals "十一二三四五六七八九" (十 is the digit zero).
double ChineseNumber(TextView text);

// 2 x (positions of q whose character occurs in m) / (|q| + |m|); 0 when either is empty.
double MatchScore(TextView q, TextView m);

// n written digit by digit with 一..九 and 十 for the digit 0 (row 0 is ChineseId(1) = 一);
// empty for a negative n.
Text ChineseId(int n);

}  // namespace ssz
