/*
 * Turns a form's font description into a GDI font, preferring a face that is present on the
 * machine. create takes size and style from the look and the face from faceFor, which walks the
 * candidates of substituteFaces in order and asks installed about each. The answers stay in
 * installed_, so a face name is enumerated once per mapper and a font added later under a name
 * already asked about goes unnoticed.
 */
#include "win32/FontMapping.h"

#include <cmath>

#include "win32/WideText.h"

namespace velmo::win32 {
namespace {

constexpr wchar_t kPopFace[] = L"HG創英角ﾎﾟｯﾌﾟ体";

const std::vector<std::wstring> kProportionalGothic = {
    L"MS PGothic",   L"Meiryo",     L"Yu Gothic UI",     L"Yu Gothic",
    L"MS UI Gothic", L"IPAPGothic", L"Noto Sans CJK JP", L"VL PGothic"};
const std::vector<std::wstring> kFixedGothic = {
    L"MS Gothic", L"BIZ UDGothic", L"IPAGothic", L"Noto Sans Mono CJK JP",
    L"Yu Gothic", L"Meiryo",       L"VL Gothic"};
const std::vector<std::wstring> kRoundedGothic = {
    L"HGMaruGothicMPRO", L"MotoyaLMaru", L"Meiryo", L"Yu Gothic", L"MS UI Gothic", L"IPAPGothic"};
const std::vector<std::wstring> kHeavyDisplay = {L"HGSoeiKakupoptai", L"Meiryo", L"Yu Gothic",
                                                 L"Noto Sans CJK JP", L"IPAPGothic"};

// Runs only when the enumeration meets a font of the queried name, so an absent face leaves the
// caller's flag false.
int CALLBACK foundFace(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
    *reinterpret_cast<bool*>(found) = true;
    return 0;  // one is enough
}

}  // namespace

std::vector<std::wstring> substituteFaces(TextView designFace) {
    const std::wstring design = toWide(designFace);
    std::vector<std::wstring> faces;
    if (!design.empty()) {
        faces.push_back(design);
    }
    // An empty or unlisted design face gets the proportional list, so the result always has
    // entries. The comparisons below are exact: case and character width count.
    const std::vector<std::wstring>* family = &kProportionalGothic;
    if (design == L"ＭＳ ゴシック" || design == L"MS Gothic") {
        family = &kFixedGothic;
    } else if (design == L"HG丸ｺﾞｼｯｸM-PRO") {
        family = &kRoundedGothic;
    } else if (design == kPopFace) {
        family = &kHeavyDisplay;
    }
    faces.insert(faces.end(), family->begin(), family->end());
    return faces;
}

bool FontMapper::installed(const std::wstring& face) {
    const auto it = installed_.find(face);
    if (it != installed_.end()) {
        return it->second;
    }
    // The zeroed struct supplies the terminator, because copy writes none.
    LOGFONTW query{};
    query.lfCharSet = DEFAULT_CHARSET;
    face.copy(query.lfFaceName, LF_FACESIZE - 1);
    bool found = false;
    HDC screen = GetDC(nullptr);
    EnumFontFamiliesExW(screen, &query, foundFace, reinterpret_cast<LPARAM>(&found), 0);
    ReleaseDC(nullptr, screen);
    installed_[face] = found;
    return found;
}

std::wstring FontMapper::faceFor(TextView designFace) {
    const std::vector<std::wstring> faces = substituteFaces(designFace);
    for (const std::wstring& face : faces) {
        // A name too long for LOGFONTW is passed over, since installed would cut it and look for a
        // different one.
        if (face.size() < LF_FACESIZE && installed(face)) {
            return face;
        }
    }
    return faces.empty() ? std::wstring(L"MS Shell Dlg 2") : faces.front();
}

HFONT FontMapper::create(const form::Look& look, double scale) {
    // For example, 9 points at scale 1.25 give 9 * 96 / 72 * 1.25 = 15 pixels, so lfHeight is -15.
    LOGFONTW font{};
    // Points at 96 DPI are 96/72 pixels; a negative height asks for the em size.
    font.lfHeight = -static_cast<LONG>(std::lround(look.pointSize * 96.0 / 72.0 * scale));
    // The display face is black whether or not the look is bold.
    font.lfWeight = look.fontFamily == u"HG創英角ﾎﾟｯﾌﾟ体" ? FW_BLACK
                    : look.bold                           ? FW_BOLD
                                                          : FW_NORMAL;
    font.lfItalic = look.italic ? TRUE : FALSE;
    font.lfUnderline = look.underline ? TRUE : FALSE;
    font.lfCharSet = DEFAULT_CHARSET;
    font.lfOutPrecision = OUT_TT_PRECIS;
    font.lfQuality = CLEARTYPE_QUALITY;
    const std::wstring face = faceFor(look.fontFamily);
    face.copy(font.lfFaceName, LF_FACESIZE - 1);
    return CreateFontIndirectW(&font);
}

}  // namespace velmo::win32
