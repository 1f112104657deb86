/*
 * Turns PNG resources into bitmaps and cursors and loads the program's icon, keeping each result
 * in a map by name or size. picture and cursor both go through decode, which finds the resource's
 * bytes, passes them through a WIC stream, decoder and pixel converter, and copies the pixels into
 * a DIB section. Failures are stored as null handles, so a missing asset is looked up once. The
 * maps own their handles until the destructor frees them, so callers must not delete what they
 * receive.
 */
#include "win32/ImageLibrary.h"

#include <objbase.h>
#include <wincodec.h>

#include <cctype>

namespace velmo::win32 {
namespace {

// Holds one COM interface and releases it.
template <typename T>
class ComRef {
  public:
    ComRef() = default;
    ~ComRef() {
        if (p_ != nullptr) {
            p_->Release();
        }
    }
    ComRef(const ComRef&) = delete;
    ComRef& operator=(const ComRef&) = delete;

    T* get() const { return p_; }
    T* operator->() const { return p_; }
    // Hands out the raw slot without releasing what it holds, so it is meant for a reference that
    // is still empty.
    T** put() { return &p_; }
    void** putVoid() { return reinterpret_cast<void**>(&p_); }

  private:
    T* p_ = nullptr;
};

// The resource's bytes, or empty.
std::string_view resourceBytes(HINSTANCE instance, const std::wstring& name) {
    HRSRC info = FindResourceW(instance, name.c_str(), MAKEINTRESOURCEW(10));  // RT_RCDATA
    if (info == nullptr) {
        return {};
    }
    HGLOBAL loaded = LoadResource(instance, info);
    const void* data = loaded != nullptr ? LockResource(loaded) : nullptr;
    if (data == nullptr) {
        return {};
    }
    // The view points into the loaded module's own resource memory: nothing is copied, and nothing
    // has to be freed.
    return {static_cast<const char*>(data), SizeofResource(instance, info)};
}

}  // namespace

ImageLibrary::ImageLibrary(HINSTANCE instance) : instance_(instance) {}

// Null entries are remembered failures and have nothing to free. Pointers and handles handed out
// earlier end here.
ImageLibrary::~ImageLibrary() {
    for (auto& [name, picture] : pictures_) {
        if (picture.bitmap != nullptr) {
            DeleteObject(picture.bitmap);
        }
    }
    for (auto& [name, cursor] : cursors_) {
        if (cursor != nullptr) {
            DestroyCursor(cursor);
        }
    }
    for (auto& [size, icon] : icons_) {
        if (icon != nullptr) {
            DestroyIcon(icon);
        }
    }
}

// Characters other than letters and digits become underscores: "tile-2.png" gives TILE_2_PNG. The
// suffix test is case-sensitive, and a name that is just ".png" keeps it, since the size must
// exceed 4.
std::wstring ImageLibrary::resourceName(const std::string& name) {
    std::string base = name;
    if (base.size() > 4 && base.compare(base.size() - 4, 4, ".png") == 0) {
        base.resize(base.size() - 4);
    }
    std::wstring resource;
    for (const char ch : base) {
        // isalnum and toupper are undefined for negative values, which a plain char can hold.
        const auto c = static_cast<unsigned char>(ch);
        resource.push_back(std::isalnum(c) != 0 ? static_cast<wchar_t>(std::toupper(c)) : L'_');
    }
    return resource + L"_PNG";
}

// Returns a bitmap the caller owns, or null when a step fails; width and height are written on
// success alone. The ComRef locals release their interfaces on every return path.
HBITMAP ImageLibrary::decode(const std::string& name, bool premultiplied, int& width, int& height) {
    const std::string_view bytes = resourceBytes(instance_, resourceName(name));
    if (bytes.empty()) {
        return nullptr;
    }
    ComRef<IWICImagingFactory> factory;
    if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                IID_IWICImagingFactory, factory.putVoid()))) {
        return nullptr;
    }
    ComRef<IWICStream> stream;
    // The stream reads the resource memory in place, which works because those bytes stay mapped
    // while the module is loaded.
    if (FAILED(factory->CreateStream(stream.put())) ||
        FAILED(stream->InitializeFromMemory(
            reinterpret_cast<BYTE*>(const_cast<char*>(bytes.data())),  // read only
            static_cast<DWORD>(bytes.size())))) {
        return nullptr;
    }
    ComRef<IWICBitmapDecoder> decoder;
    ComRef<IWICBitmapFrameDecode> frame;
    ComRef<IWICBitmapSource> pixels;
    // The short-circuit order matters: each call uses the interface that the one before it filled
    // in. Only the first frame is used.
    if (FAILED(factory->CreateDecoderFromStream(stream.get(), nullptr,
                                                WICDecodeMetadataCacheOnDemand, decoder.put())) ||
        FAILED(decoder->GetFrame(0, frame.put())) ||
        FAILED(WICConvertBitmapSource(
            premultiplied ? GUID_WICPixelFormat32bppPBGRA : GUID_WICPixelFormat32bppBGRA,
            frame.get(), pixels.put()))) {
        return nullptr;
    }
    UINT w = 0;
    UINT h = 0;
    if (FAILED(pixels->GetSize(&w, &h)) || w == 0 || h == 0) {
        return nullptr;
    }
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = static_cast<LONG>(w);
    info.bmiHeader.biHeight = -static_cast<LONG>(h);  // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (bitmap == nullptr) {
        return nullptr;
    }
    // Rows of 32-bit pixels are already DWORD-aligned, so the stride needs no padding: a width of
    // 3 gives 12 bytes.
    const UINT stride = w * 4;
    if (FAILED(pixels->CopyPixels(nullptr, stride, stride * h, static_cast<BYTE*>(bits)))) {
        DeleteObject(bitmap);
        return nullptr;
    }
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return bitmap;
}

// The returned pointer stays valid while the library lives, because std::map does not move its
// nodes when others are added.
const Picture* ImageLibrary::picture(const std::string& name) {
    auto it = pictures_.find(name);
    if (it == pictures_.end()) {
        Picture picture;
        picture.bitmap = decode(name, true, picture.width, picture.height);
        it = pictures_.emplace(name, picture).first;
    }
    return it->second.bitmap != nullptr ? &it->second : nullptr;
}

HCURSOR ImageLibrary::cursor(const std::string& name) {
    auto it = cursors_.find(name);
    if (it == cursors_.end()) {
        HCURSOR cursor = nullptr;
        int width = 0;
        int height = 0;
        // Asks for straight alpha, unlike picture, which needs premultiplied colours for
        // AlphaBlend.
        if (HBITMAP colour = decode(name, false, width, height)) {
            HBITMAP mask = CreateBitmap(width, height, 1, 1, nullptr);
            ICONINFO info{};
            info.fIcon = FALSE;
            info.xHotspot = 0;
            info.yHotspot = 0;
            info.hbmMask = mask;
            info.hbmColor = colour;
            cursor = CreateIconIndirect(&info);
            // CreateIconIndirect copies both bitmaps, so these two are still ours to delete.
            DeleteObject(mask);
            DeleteObject(colour);
        }
        it = cursors_.emplace(name, cursor).first;
    }
    // The arrow is a shared system cursor. It is returned without being stored, so the destructor
    // does not try to destroy it.
    return it->second != nullptr ? it->second : LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));
}

HICON ImageLibrary::icon(int size) {
    auto it = icons_.find(size);
    if (it == icons_.end()) {
        // Loaded without LR_SHARED, so the library owns the icon and must destroy it. A failed
        // load is stored and returned as null.
        auto* icon = static_cast<HICON>(
            LoadImageW(instance_, MAKEINTRESOURCEW(1), IMAGE_ICON, size, size, LR_DEFAULTCOLOR));
        it = icons_.emplace(size, icon).first;
    }
    return it->second;
}

}  // namespace velmo::win32
