/*
 * Hands out one shared texture per key, loading a file on the first request and again once it has
 * changed on disk. A request by file name stamps the file and compares that with the stored stamp;
 * then it returns the kept texture, decodes the file, or paints a placeholder sized by the
 * manifest, which is read when a placeholder is first needed. The cache owns one reference to each
 * texture and adds none for the caller, so a caller that keeps the pointer must retain it.
 * Dropping an entry releases the cache's reference.
 */
#include <sys/stat.h>

#include <map>
#include <set>
#include <string>
#include <utility>

#include <rapidjson/document.h>

#include "engine/base/json_text.h"
#include "engine/base/log.h"
#include "engine/base/reset.h"
#include "engine/image/image.h"
#include "engine/platform/file_utils.h"
#include "engine/render/placeholder_art.h"
#include "engine/render/texture.h"

namespace bw {
namespace {

constexpr int kDefaultPlaceholderSide = 64;
// Manifest entries with a longer side are skipped, which bounds a placeholder at 4096 x 4096 x 4
// bytes, or 64 MiB.
constexpr int kMaxPlaceholderSide = 4096;
// The manifest nests three deep: the object, its list, an entry.
constexpr int kMaxManifestDepth = 8;

// Image sizes listed in assets/manifest.json: {"images": [{"file", "width", "height"}]}.
std::map<std::string, Size> loadManifest() {
    std::map<std::string, Size> sizes;
    FileUtils* files = FileUtils::getInstance();
    std::string path = files->fullPathForFilename("manifest.json");
    if (path.empty()) path = BW_SOURCE_DIR "/assets/manifest.json";
    std::string text = files->getStringFromFile(path);
    if (text.empty()) {
        log("TextureCache: no asset manifest at %s; placeholders are %dx%d", path.c_str(), kDefaultPlaceholderSide,
            kDefaultPlaceholderSide);
        return sizes;
    }
    rapidjson::Document doc;
    // An empty `why` stands for success, and `doc` is looked into only then. HasMember comes
    // before the lookup because rapidjson asserts on a missing member.
    std::string why = parseJsonText(text, kMaxManifestDepth, doc);
    if (why.empty() && (!doc.IsObject() || !doc.HasMember("images") || !doc["images"].IsArray()))
        why = "no \"images\" list";
    if (!why.empty()) {
        log("TextureCache: the asset manifest %s is malformed (%s); placeholders are %dx%d", path.c_str(),
            why.c_str(), kDefaultPlaceholderSide, kDefaultPlaceholderSide);
        return sizes;
    }
    for (const auto& entry : doc["images"].GetArray()) {
        if (!entry.IsObject()) continue;
        auto file = entry.FindMember("file");
        auto width = entry.FindMember("width");
        auto height = entry.FindMember("height");
        // One bad entry is passed over without losing the others. Each iterator is compared with
        // MemberEnd() before it is read; IsInt() also turns down a size written as 64.0.
        if (file == entry.MemberEnd() || !file->value.IsString() || width == entry.MemberEnd() ||
            !width->value.IsInt() || height == entry.MemberEnd() || !height->value.IsInt())
            continue;
        int w = width->value.GetInt(), h = height->value.GetInt();
        if (w <= 0 || h <= 0 || w > kMaxPlaceholderSide || h > kMaxPlaceholderSide) continue;
        // When a file is listed twice, the later entry wins.
        sizes[file->value.GetString()] = Size(float(w), float(h));
    }
    return sizes;
}

// A box in a colour of its own with the file name on it, so a missing
// image is visible and recognisable on screen.
Texture2D* makePlaceholder(const std::string& fileName, Size size) {
    // Both sides lie between 1 and 4096, since the size is either a checked manifest entry or the
    // default.
    const int w = int(size.width), h = int(size.height);
    auto* texture = new Texture2D();
    texture->initWithPremultipliedData(w, h, paintPlaceholder(fileName, w, h));
    texture->setKey(fileName);
    texture->setPlaceholder(true);
    return texture;
}

// What a file-backed texture was made from, to notice a file that was
// written again (a cached poster) or that appeared later.
struct FileStamp {
    std::string path;  // empty: no such file
    long long modified = 0, size = 0;
    bool operator==(const FileStamp& o) const { return path == o.path && modified == o.modified && size == o.size; }
};

FileStamp stampFor(const std::string& fileName) {
    FileStamp stamp;
    stamp.path = FileUtils::getInstance()->fullPathForFilename(fileName);
    struct stat st;
    // A file that cannot be found or examined gets the empty stamp, so two failed lookups compare
    // equal.
    if (stamp.path.empty() || ::stat(stamp.path.c_str(), &st) != 0) return FileStamp();
    // Nanoseconds are kept so that two writes within one second can differ: 2 s and 5 ns become
    // 2000000005.
    stamp.modified = static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
    stamp.size = static_cast<long long>(st.st_size);
    return stamp;
}

}  // namespace

struct TextureCache::Impl {
    std::map<std::string, Texture2D*> textures;  // each retained once by the cache
    std::map<std::string, FileStamp> stamps;     // of the textures loaded by file name
    bool manifestLoaded = false;
    std::map<std::string, Size> manifest;
    // Names already logged. clear() leaves this set alone, so reloading a missing image after the
    // textures are dropped does not log it again.
    std::set<std::string> reportedMissing;

    Size placeholderSize(const std::string& fileName) {
        if (!manifestLoaded) {
            manifest = loadManifest();
            manifestLoaded = true;
        }
        // The full name is tried first: "ui/box.png" is looked up as it stands, then as "box.png".
        auto it = manifest.find(fileName);
        if (it == manifest.end()) {
            // Listed under its base name when asked for with a directory.
            std::size_t slash = fileName.find_last_of('/');
            if (slash != std::string::npos) it = manifest.find(fileName.substr(slash + 1));
        }
        if (it != manifest.end()) return it->second;
        return Size(kDefaultPlaceholderSide, kDefaultPlaceholderSide);
    }

    void clear() {
        for (auto& entry : textures) entry.second->release();
        textures.clear();
        stamps.clear();
    }

    void erase(std::map<std::string, Texture2D*>::iterator it) {
        it->second->release();
        // The stamp goes before the texture entry, because it->first is part of that entry and is
        // gone once it is erased.
        stamps.erase(it->first);
        textures.erase(it);
    }
};

TextureCache* TextureCache::getInstance() {
    static TextureCache* instance = [] {
        auto* cache = new TextureCache();
        // The instance is never deleted; a reset empties it instead. Unlike removeAllTextures(),
        // the hook also forgets the manifest and the reported names, so the next placeholder reads
        // the manifest afresh and missing files are logged again.
        registerResetHook(80, [] {
            TextureCache* c = TextureCache::getInstance();
            c->removeAllTextures();
            c->impl_->manifestLoaded = false;
            c->impl_->manifest.clear();
            c->impl_->reportedMissing.clear();
        });
        return cache;
    }();
    return instance;
}

TextureCache::TextureCache() : impl_(new Impl) {}

TextureCache::~TextureCache() {
    impl_->clear();
    delete impl_;
}

// A file that changed since its texture was made is loaded again; holders
// of the old texture keep it.
Texture2D* TextureCache::addImage(const std::string& fileName) {
    if (fileName.empty()) return nullptr;
    FileStamp stamp = stampFor(fileName);
    auto cached = impl_->textures.find(fileName);
    if (cached != impl_->textures.end()) {
        auto known = impl_->stamps.find(fileName);
        // A texture stored from an Image under this name has no stamp, so it is returned whatever
        // the file on disk looks like.
        if (known == impl_->stamps.end() || known->second == stamp) return cached->second;
        // This may free the old texture if nothing else holds it; `cached` must not be used
        // afterwards.
        impl_->erase(cached);
    }

    Texture2D* texture = nullptr;
    const std::string& path = stamp.path;
    if (!path.empty()) {
        Image image;
        if (image.initWithImageFile(path)) {
            texture = new Texture2D();
            if (!texture->initWithImage(&image)) {
                texture->release();
                texture = nullptr;
            }
        }
    }
    if (texture) {
        texture->setKey(fileName);
    } else {
        Size size = impl_->placeholderSize(fileName);
        // insert().second is true only for a name not yet in the set, which limits the message to
        // one per name.
        if (impl_->reportedMissing.insert(fileName).second)
            log("TextureCache: image \"%s\" is %s; using a %dx%d placeholder", fileName.c_str(),
                path.empty() ? "missing" : "unreadable", int(size.width), int(size.height));
        texture = makePlaceholder(fileName, size);
    }
    // The map takes over the reference that came with `new`, so there is no retain here.
    impl_->textures[fileName] = texture;
    // Placeholders are stamped too. A missing file has an empty path, so its placeholder serves
    // until the file appears; an undecodable file is not tried again until its stamp changes.
    impl_->stamps[fileName] = stamp;
    return texture;
}

Texture2D* TextureCache::addImage(Image* image, const std::string& key) {
    if (key.empty() || !image) return nullptr;
    // An existing entry wins, even one loaded from a file: `image` is then ignored. To replace the
    // texels, remove the key first.
    if (Texture2D* cached = getTextureForKey(key)) return cached;
    auto* texture = new Texture2D();
    if (!texture->initWithImage(image)) {
        texture->release();
        return nullptr;
    }
    texture->setKey(key);
    impl_->textures[key] = texture;
    return texture;
}

Texture2D* TextureCache::getTextureForKey(const std::string& key) const {
    auto it = impl_->textures.find(key);
    return it == impl_->textures.end() ? nullptr : it->second;
}

void TextureCache::removeUnusedTextures() {
    for (auto it = impl_->textures.begin(); it != impl_->textures.end();) {
        // A count of one is the cache's own reference.
        if (it->second->getReferenceCount() == 1) {
            // The iterator steps on before the erase, which would otherwise invalidate it.
            impl_->erase(it++);
        } else {
            ++it;
        }
    }
}

void TextureCache::removeAllTextures() { impl_->clear(); }

void TextureCache::removeTexture(Texture2D* texture) {
    if (!texture) return;
    for (auto it = impl_->textures.begin(); it != impl_->textures.end(); ++it) {
        if (it->second == texture) {
            // Each stored texture is newly made for its key, so the first match is the only one,
            // and the loop must end here as `it` is no longer valid.
            impl_->erase(it);
            return;
        }
    }
}

void TextureCache::removeTextureForKey(const std::string& key) {
    auto it = impl_->textures.find(key);
    if (it == impl_->textures.end()) return;
    impl_->erase(it);
}

std::size_t TextureCache::getTextureCount() const { return impl_->textures.size(); }

}  // namespace bw
