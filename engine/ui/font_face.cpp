/*
 * Loads font files into memory, opens them with FreeType and answers size, spacing and bitmap
 * queries about single characters. FontFace::forFile goes through one registry, which owns the
 * faces by path and remembers which face each requested name led to. Callers share these faces,
 * and the pixel size is state of the face, so setPixelSize must come before the measuring and
 * rendering calls of each use. The engine reset closes everything, after which face pointers
 * obtained earlier are dangling.
 */
#include "engine/ui/font_face.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <map>
#include <set>

#include "engine/base/log.h"
#include "engine/base/utf8.h"
#include "engine/base/reset.h"
#include "engine/platform/file_utils.h"

namespace bw {

struct FontFace::Impl {
    // FT_New_Memory_Face does not copy the data, so the bytes must stay unchanged and outlive the
    // face.
    std::vector<std::uint8_t> bytes;  // FreeType reads the face from here
    FT_Face face = nullptr;
    bool hasKerning = false;
};

// The FreeType library, the loaded faces and the font names already
// reported missing. Dropped by the engine reset.
struct FontRegistry {
    FT_Library library = nullptr;
    std::map<std::string, std::unique_ptr<FontFace>> faces;  // by resolved path
    // These pointers do not own; they point into faces, and several names can share one face.
    std::map<std::string, FontFace*> byName;                 // requested name -> face (fallback included)
    std::set<std::string> reported;

    static FontRegistry& instance() {
        static FontRegistry* registry = [] {
            auto* r = new FontRegistry();
            registerResetHook(50, [] { FontRegistry::instance().clear(); });
            return r;
        }();
        return *registry;
    }

    // The order matters: the names point into faces, and each face must be closed while its
    // library still exists. FT_Done_FreeType therefore comes last, and the null pointer makes the
    // next load start the library again.
    void clear() {
        byName.clear();
        faces.clear();
        reported.clear();
        if (library) FT_Done_FreeType(library);
        library = nullptr;
    }

    // Returns the face already open for this path, or opens it. Failures are not stored, so a
    // later call tries the file again.
    FontFace* load(const std::string& path) {
        auto found = faces.find(path);
        if (found != faces.end()) return found->second.get();
        if (!library && FT_Init_FreeType(&library) != 0) {
            library = nullptr;
            log("Label: FreeType failed to start");
            return nullptr;
        }
        std::unique_ptr<FontFace> face(new FontFace());
        face->impl_ = std::make_unique<FontFace::Impl>();
        face->path_ = path;
        face->impl_->bytes = FileUtils::getInstance()->getDataFromFile(path);
        if (face->impl_->bytes.empty()) return nullptr;
        if (FT_New_Memory_Face(library, face->impl_->bytes.data(), FT_Long(face->impl_->bytes.size()), 0,
                               &face->impl_->face) != 0) {
            // A null face tells the destructor that there is nothing to close.
            face->impl_->face = nullptr;
            return nullptr;
        }
        face->impl_->hasKerning = FT_HAS_KERNING(face->impl_->face);
        FontFace* raw = face.get();
        faces[path] = std::move(face);
        return raw;
    }
};

FontFace::~FontFace() {
    // Runs before the members are destroyed, so the font bytes are still there while FreeType
    // closes the face.
    if (impl_ && impl_->face) FT_Done_Face(impl_->face);
}

FontFace* FontFace::forFile(const std::string& fontFile, bool* fellBack) {
    FontRegistry& registry = FontRegistry::instance();
    auto known = registry.byName.find(fontFile);
    FontFace* face = nullptr;
    if (known != registry.byName.end()) {
        face = known->second;
    } else {
        const std::string path = fontFile.empty() ? std::string() : FileUtils::getInstance()->fullPathForFilename(fontFile);
        if (!path.empty()) face = registry.load(path);
        if (!face) {
            if (registry.reported.insert(fontFile).second)
                log("Label: font \"%s\" %s, using %s", fontFile.c_str(), path.empty() ? "not found" : "cannot be loaded",
                    BW_DEFAULT_FONT);
            face = registry.load(BW_DEFAULT_FONT);
            if (!face) log("Label: default font %s cannot be loaded", BW_DEFAULT_FONT);
        }
        // Only a success is remembered. A name that fell back maps straight to the default face
        // from then on, without another search for the file.
        if (face) registry.byName[fontFile] = face;
    }
    // Asking for the default font by its own name does not count as falling back, and neither does
    // a null result.
    if (fellBack) *fellBack = face && face->path() == BW_DEFAULT_FONT && fontFile != BW_DEFAULT_FONT;
    return face;
}

bool FontFace::setPixelSize(float size) {
    // FreeType takes sizes in 1/64 units, and at 72 dpi a point equals a pixel: 12.5 pixels become
    // 800. A size that rounds to zero or less is refused.
    const FT_F26Dot6 size64 = FT_F26Dot6(std::lround(double(size) * 64));
    return size64 > 0 && FT_Set_Char_Size(impl_->face, 0, size64, 72, 72) == 0;
}

FontFace::Metrics FontFace::metrics() const {
    const FT_Size_Metrics& m = impl_->face->size->metrics;
    Metrics out;
    // Ascender and line height round up and the descender rounds down, so whole pixels cover the
    // fractions: an ascender of 705/64 gives 12, a descender of -200/64 gives -4.
    out.ascender = int((m.ascender + 63) >> 6);
    out.descender = int(m.descender >> 6);
    out.lineHeight = std::max(1, int((m.height + 63) >> 6));
    return out;
}

long FontFace::advance(char32_t codepoint) {
    FT_Face face = impl_->face;
    // A character that fails to load takes up no width.
    if (FT_Load_Char(face, FT_ULong(codepoint), FT_LOAD_DEFAULT) != 0) return 0;
    return face->glyph->advance.x;
}

long FontFace::kerning(char32_t previous, char32_t codepoint) {
    // A previous of 0 stands for the start of a line, where there is no pair to kern.
    if (!previous || !impl_->hasKerning) return 0;
    FT_Face face = impl_->face;
    FT_Vector delta{0, 0};
    if (FT_Get_Kerning(face, FT_Get_Char_Index(face, FT_ULong(previous)), FT_Get_Char_Index(face, FT_ULong(codepoint)),
                       FT_KERNING_DEFAULT, &delta) != 0)
        return 0;
    return delta.x;
}

bool FontFace::renderGlyph(char32_t codepoint, Glyph& glyph) {
    FT_Face face = impl_->face;
    if (FT_Load_Char(face, FT_ULong(codepoint), FT_LOAD_RENDER) != 0) return false;
    const FT_Bitmap& bitmap = face->glyph->bitmap;
    // Label reads one coverage byte per pixel, so other bitmap formats are turned down.
    if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) return false;
    glyph.left = face->glyph->bitmap_left;
    glyph.top = face->glyph->bitmap_top;
    glyph.width = int(bitmap.width);
    glyph.rows = int(bitmap.rows);
    glyph.pitch = bitmap.pitch;
    // This points into the face's glyph slot, which the next load overwrites, calls to advance
    // included.
    glyph.coverage = bitmap.buffer;
    return true;
}

std::u32string decodeUtf8(const std::string& text) {
    std::u32string out;
    // The byte count is an upper bound, as each code point comes from at least one byte.
    out.reserve(text.size());
    char32_t cp = 0;
    for (std::size_t i = 0; i < text.size();) {
        // The loop has no step of its own: decodeUtf8At moves i past what it read.
        decodeUtf8At(text, i, cp);
        out.push_back(cp);
    }
    return out;
}

}  // namespace bw
