# Values that the publisher of the program sets: its name (version information, uninstall
# entry), the relay service's accounts, the maker's support and business QQ numbers and web
# addresses. Set them when configuring, e.g.
#   cmake -DSSZ_RELAY_QQ=123456789 -DSSZ_MAKER_SITE=http://www.example.net ...
# The defaults are neutral placeholders (reserved example domains, zero numbers), so an
# unconfigured build sends nobody to somebody else's account or site.
set(SSZ_PUBLISHER "随身掌柜" CACHE STRING "The publisher's name (version information, the uninstall entry)")
set(SSZ_RELAY_QQ "000000000" CACHE STRING "QQ number of the relay service's account (wizard step 1)")
set(SSZ_RELAY_FETION "000000000" CACHE STRING "Fetion number of the relay service's account (wizard step 1)")
set(SSZ_SUPPORT_QQ "000000000" CACHE STRING "The maker's support QQ number (information pages)")
set(SSZ_BUSINESS_QQ "000000000" CACHE STRING "The maker's business QQ number (information pages)")
set(SSZ_MAKER_SITE "http://www.example.com" CACHE STRING "The maker's web site, without a trailing slash")
set(SSZ_FETION_ABOUT "http://www.example.org/aboutus/" CACHE STRING "The Fetion service's page about itself")
set(SSZ_VIDEO_1 "http://video.example.com/setup" CACHE STRING "Tutorial video: installing and setting up")
set(SSZ_VIDEO_2 "http://video.example.com/phone" CACHE STRING "Tutorial video: working from the phone")
set(SSZ_VIDEO_3 "http://video.example.com/price" CACHE STRING "Tutorial video: changing prices from the phone")

if(SSZ_PUBLISHER MATCHES "[\"\\\\]")
  message(FATAL_ERROR "SSZ_PUBLISHER must not contain quotes or backslashes")
endif()
foreach(value SSZ_RELAY_QQ SSZ_RELAY_FETION SSZ_SUPPORT_QQ SSZ_BUSINESS_QQ SSZ_MAKER_SITE
              SSZ_FETION_ABOUT SSZ_VIDEO_1 SSZ_VIDEO_2 SSZ_VIDEO_3)
  if(${value} MATCHES "[\"\\\\]")
    message(FATAL_ERROR "${value} must not contain quotes or backslashes")
  endif()
  add_compile_definitions(${value}="${${value}}")
endforeach()
