#pragma once
// A picture loaded from an image file (PNG, BMP, JPEG, ICO).
#include <memory>
#include <string>

namespace ui {

namespace detail {
struct PictureData;
}

class Picture
{
public:
    Picture() = default;
    bool IsNothing() const { return !data_; }
    // Size in pixels.
    int Width() const;
    int Height() const;

    const std::shared_ptr<const detail::PictureData>& Data() const { return data_; }
    explicit Picture(std::shared_ptr<const detail::PictureData> data) : data_(std::move(data)) {}

private:
    std::shared_ptr<const detail::PictureData> data_;
};

// The platform's LoadPicture: "" gives no picture; a missing file raises 53, an unreadable one 481.
Picture LoadPicture(const std::string& path);
// Path of one of the icons shipped with the window layer ("save", "new", ...; see icons/).
std::string IconPath(const std::string& name);

} // namespace ui
