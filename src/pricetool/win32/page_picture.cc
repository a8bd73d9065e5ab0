/*
 * Decodes a base64 image into bytes with CryptoAPI, then has a WIC factory read those bytes
 * through a memory stream, decode the first frame and convert it to 32-bit BGR pixels. The pixels
 * are copied into a top-down DIB section, which stays between calls as long as the size does not
 * change. bitmap_, bits_, width_ and height_ describe that section together. Draw copies it to a
 * device context and Pixel reads the raw bits. Nothing is replaced until a frame has decoded to a
 * nonzero size.
 */
#include "pricetool/win32/page_picture.h"

#include <wincrypt.h>

#include <vector>

#include "base/diagnostic_log.h"
#include "base/win32/system_error.h"

namespace ssz {
namespace {

// Uses the usual two-call pattern: the first call, with no buffer, asks for the size and the
// second fills the buffer. A failure of either call gives an empty vector.
std::vector<BYTE> FromBase64(const std::string& text) {
  DWORD size = 0;
  if (!CryptStringToBinaryA(text.data(), static_cast<DWORD>(text.size()), CRYPT_STRING_BASE64,
                            nullptr, &size, nullptr, nullptr)) {
    return {};
  }
  std::vector<BYTE> bytes(size);
  if (!CryptStringToBinaryA(text.data(), static_cast<DWORD>(text.size()), CRYPT_STRING_BASE64,
                            bytes.data(), &size, nullptr, nullptr)) {
    return {};
  }
  // The second call sets `size` to the bytes actually written, which can be fewer than the first
  // estimate.
  bytes.resize(size);
  return bytes;
}

}  // namespace

bool PagePicture::Decode(const std::string& base64) {
  std::vector<BYTE> bytes = FromBase64(base64);
  // An empty result covers bad base64 and an empty input alike.
  if (bytes.empty()) return false;
  // The decoder's objects live only on the decoding thread; the picture is plain memory.
  ComPtr<IWICImagingFactory> factory;
  if (const HRESULT hr = CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                          IID_IWICImagingFactory, factory.put_void());
      FAILED(hr)) {
    Diagnostics().Failure("pricetool:picture-decoder",
                          "CoCreateInstance(WICImagingFactory): " + ComErrorText(hr));
    return false;
  }
  ComPtr<IWICStream> stream;
  ComPtr<IWICBitmapDecoder> decoder;
  ComPtr<IWICBitmapFrameDecode> frame;
  ComPtr<IWICFormatConverter> converter;
  UINT width = 0, height = 0;
  // The chain stops at the first failing step. Only frame 0 is taken, so an image with several
  // frames gives its first. A zero width or height is refused before any bitmap is made.
  if (FAILED(factory->CreateStream(stream.put())) ||
      FAILED(stream->InitializeFromMemory(bytes.data(), static_cast<DWORD>(bytes.size()))) ||
      FAILED(factory->CreateDecoderFromStream(stream.get(), nullptr, WICDecodeMetadataCacheOnDemand,
                                              decoder.put())) ||
      FAILED(decoder->GetFrame(0, frame.put())) ||
      FAILED(factory->CreateFormatConverter(converter.put())) ||
      FAILED(converter->Initialize(frame.get(), GUID_WICPixelFormat32bppBGR,
                                   WICBitmapDitherTypeNone, nullptr, 0.0,
                                   WICBitmapPaletteTypeCustom)) ||
      FAILED(converter->GetSize(&width, &height)) || width == 0 || height == 0) {
    return false;
  }
  // The bitmap is kept while frames keep their size, which is the usual case.
  if (!bitmap_ || static_cast<int>(width) != width_ || static_cast<int>(height) != height_) {
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = static_cast<LONG>(width);
    info.bmiHeader.biHeight = -static_cast<LONG>(height);  // top-down, as WIC copies rows
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bitmap) {
      LogLastError("pricetool:picture-bitmap", "CreateDIBSection");
      return false;
    }
    bitmap_ = GdiObject<HBITMAP>(bitmap);
    bits_ = bits;
    width_ = static_cast<int>(width);
    height_ = static_cast<int>(height);
  }
  // At 4 bytes per pixel, rows need no padding. For example, a width of 800 gives a stride of 3200
  // and a buffer of 3200 × height bytes, matching the DIB laid out above.
  const UINT stride = width * 4;
  return SUCCEEDED(
      converter->CopyPixels(nullptr, stride, stride * height, static_cast<BYTE*>(bits_)));
}

void PagePicture::Draw(HDC dc, int x, int y) const {
  if (!bitmap_) return;
  // Every call selects the bitmap into a fresh memory DC and copies exactly width_ × height_ from
  // its origin.
  MemoryDc memory(dc);
  if (!memory.get()) return;
  Selected picture(memory.get(), bitmap_.get());
  BitBlt(dc, x, y, width_, height_, memory.get(), 0, 0, SRCCOPY);
}

COLORREF PagePicture::Pixel(int x, int y) const {
  if (!bits_ || x < 0 || y < 0 || x >= width_ || y >= height_) return CLR_INVALID;
  return static_cast<const DWORD*>(bits_)[y * width_ + x] & 0xffffff;
}

}  // namespace ssz
