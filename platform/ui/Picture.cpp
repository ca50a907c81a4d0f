#include "platform/ui/Picture.h"

#include "platform/core/Errors.h"
#include "platform/ui/detail/Bridge.h"

#include <QFile>
#include <QImageReader>

namespace ui {

int Picture::Width() const { return data_ ? data_->image.width() : 0; }
int Picture::Height() const { return data_ ? data_->image.height() : 0; }

Picture LoadPicture(const std::string& path)
{
    if (path.empty()) return Picture();
    detail::EnsureApplication();
    const QString file = detail::Q(path);
    if (!QFile::exists(file)) core::Raise(53, "File not found: " + path);
    QImageReader reader(file);
    auto data = std::make_shared<detail::PictureData>();
    data->image = reader.read();
    if (data->image.isNull()) core::Raise(481, "Invalid picture");
    return Picture(std::move(data));
}

std::string IconPath(const std::string& name) { return ":/lumeno/icons/" + name + ".png"; }

} // namespace ui
