// The values a publisher sets at build time (cmake/publisher.cmake): the relay service's
// accounts, the maker's QQ numbers and web addresses. Nothing else in the code names them.
#pragma once

namespace ssz::publisher {

#define SSZ_U16(s) u"" s

// The relay service's accounts, which the seller adds as friends (wizard step 1).
inline constexpr char16_t kRelayQq[] = SSZ_U16(SSZ_RELAY_QQ);
inline constexpr char16_t kRelayFetion[] = SSZ_U16(SSZ_RELAY_FETION);
// The maker's QQ numbers shown on the information pages.
inline constexpr char16_t kSupportQq[] = SSZ_U16(SSZ_SUPPORT_QQ);
inline constexpr char16_t kBusinessQq[] = SSZ_U16(SSZ_BUSINESS_QQ);
// The maker's site (no trailing slash) and the pages the labels open.
inline constexpr char16_t kMakerSite[] = SSZ_U16(SSZ_MAKER_SITE);
inline constexpr char16_t kFetionAbout[] = SSZ_U16(SSZ_FETION_ABOUT);
inline constexpr char16_t kVideo1[] = SSZ_U16(SSZ_VIDEO_1);
inline constexpr char16_t kVideo2[] = SSZ_U16(SSZ_VIDEO_2);
inline constexpr char16_t kVideo3[] = SSZ_U16(SSZ_VIDEO_3);

#undef SSZ_U16

}  // namespace ssz::publisher
