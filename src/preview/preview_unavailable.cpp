// The preview in a build without a drawing library: the command line
// refuses --preview before anything is read, so drawPreview is never reached.
#include <stdexcept>

#include "preview/preview.h"

namespace preview {

bool drawingAvailable() noexcept {
    return false;
}

PreviewResult drawPreview(CStdioFile&, const PreviewRequest&) {
    throw std::runtime_error("this build has no preview");
}

void releaseCaches() {}

}  // namespace preview
