// The eating scene's two picture jobs on a 768 x 1024 screen: one bite (an
// erasing stamp of 120 x 120 drawn into the edible picture, which the scene
// then shows), and the photo (the picture made upright and encoded as the
// JPEG that is written and shared).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/image/image.h"
#include "engine/render/render_texture.h"
#include "engine/render/texture.h"
#include "engine/scene/sprite.h"

namespace {

constexpr int kWidth = 768, kHeight = 1024, kStamp = 120;

bw::RefPtr<bw::Texture2D> solidTexture(int w, int h, std::uint8_t alpha) {
    std::vector<std::uint8_t> px(std::size_t(w) * std::size_t(h) * 4, alpha);
    auto* texture = new bw::Texture2D();
    texture->initWithPremultipliedData(w, h, std::move(px));
    bw::RefPtr<bw::Texture2D> held(texture);
    texture->release();
    return held;
}

void BM_EatingBite(benchmark::State& state) {
    bw::RefPtr<bw::RenderTexture> picture(bw::RenderTexture::create(kWidth, kHeight));
    bw::RefPtr<bw::Sprite> food(bw::Sprite::createWithTexture(solidTexture(420, 320, 255).get()));
    food->setPosition(394, 406);
    picture->begin();
    picture->drawNode(food.get());
    picture->end();
    bw::RefPtr<bw::Sprite> stamp(bw::Sprite::createWithTexture(solidTexture(kStamp, kStamp, 255).get()));
    stamp->setBlendFunc({bw::BlendFactor::kZero, bw::BlendFactor::kOneMinusSrcAlpha});
    int i = 0;
    for (auto _ : state) {
        stamp->setPosition(float(200 + (i * 37) % 380), float(300 + (i * 53) % 300));
        ++i;
        picture->begin();
        picture->drawNode(stamp.get());
        picture->end();
        benchmark::DoNotOptimize(picture->getTexture()->getPixels().data());
    }
}
BENCHMARK(BM_EatingBite)->Unit(benchmark::kMicrosecond);

void BM_EatingPhotoJpeg(benchmark::State& state) {
    bw::RefPtr<bw::RenderTexture> picture(bw::RenderTexture::create(kWidth, kHeight));
    bw::RefPtr<bw::Sprite> scene(bw::Sprite::createWithTexture(solidTexture(kWidth, kHeight, 200).get()));
    scene->setPosition(kWidth / 2.0f, kHeight / 2.0f);
    picture->begin();
    picture->drawNode(scene.get());
    picture->end();
    for (auto _ : state) {
        bw::RefPtr<bw::Image> image(picture->newImage());
        image->release();
        const auto jpeg = bw::Image::encodeJPEG(image->getWidth(), image->getHeight(), image->getData().data());
        benchmark::DoNotOptimize(jpeg.data());
    }
}
BENCHMARK(BM_EatingPhotoJpeg)->Unit(benchmark::kMillisecond);

}  // namespace
