#pragma once
// Images addressed by index (from 1) or key, for list views, tree views, tab strips and toolbars.
#include "platform/ui/Control.h"
#include "platform/ui/Picture.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace ui {

class ListImage
{
public:
    int Index() const { return index_; }
    const std::string& Key() const { return key_; }
    const ui::Picture& Picture() const { return picture_; }
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }

private:
    friend class ImageList;
    int index_ = 0;
    std::string key_;
    ui::Picture picture_;
    std::string tag_;
};

class ImageList : public Control
{
public:
    ImageList(Place place, std::string name, int imageWidth = 16, int imageHeight = 16);

    // index -1 appends; a key already used raises 35602; a Nothing picture raises 481.
    ListImage& Add(int index, const std::string& key, const ui::Picture& picture);
    ListImage& Add(const std::string& key, const std::string& path);
    ListImage& operator()(int index) const;
    ListImage& operator()(const std::string& key) const;
    int Count() const { return static_cast<int>(images_.size()); }
    void Remove(int index);
    void Clear();

    // Size in pixels at which the images are shown.
    int ImageWidth() const { return imageWidth_; }
    void SetImageWidth(int px) { imageWidth_ = px; }
    int ImageHeight() const { return imageHeight_; }
    void SetImageHeight(int px) { imageHeight_ = px; }

    // The picture of image index (from 1), or of no image (Nothing) when out of range.
    ui::Picture PictureAt(int index) const;

private:
    void Renumber();
    int imageWidth_;
    int imageHeight_;
    std::vector<std::unique_ptr<ListImage>> images_;
};

} // namespace ui
