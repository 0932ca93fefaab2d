/*
 * Finds the separately built preview library, loads it once and calls it through one entry
 * function looked up by name. candidates lists the files to try, load opens the first that exists
 * and keeps its entry in a file-level pointer, and draw copies a PreviewRequest into the module's
 * request and maps the returned status to a Drawing. draw calls through that pointer without
 * checking it, so load must have returned empty first.
 */
#include "cli/preview_module.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "platform/temporary_registry.h"
#include "preview/module_interface.h"

namespace previewModule {

namespace {

// Null until load succeeds. It is never reset afterwards, so any later load returns at once.
PreviewModuleEntry entry = nullptr;

// The folder of the running program, or empty when the system does not say.
std::string programFolder() {
    std::string path(4096, '\0');
    const ssize_t length = ::readlink("/proc/self/exe", path.data(), path.size());
    // readlink adds no terminator. A length that fills the whole buffer may have been cut short,
    // so it is treated as unknown.
    if (length <= 0 || static_cast<std::size_t>(length) >= path.size()) {
        return {};
    }
    path.resize(static_cast<std::size_t>(length));
    return path.substr(0, path.find_last_of('/'));
}

std::vector<std::string> candidates() {
    // secure_getenv gives null in a set-user-ID program. A named file replaces every other place,
    // even when it does not exist: load then reports it as not installed.
    if (const char* named = ::secure_getenv("CUPRENA_PREVIEW_MODULE")) {
        return {named};
    }
    const std::string folder = programFolder();
    if (folder.empty()) {
        return {};
    }
    std::vector<std::string> files;
    for (const char* relative : {CUPRENA_INSTALLED_PREVIEW_FOLDER, CUPRENA_BUILT_PREVIEW_FOLDER}) {
        const std::filesystem::path file =
            std::filesystem::path(folder) / relative / "cuprena-preview.so";
        // Folds any ".." in the relative part, so a folder "/a/bin" with "../lib" gives
        // "/a/lib/cuprena-preview.so".
        files.push_back(file.lexically_normal().string());
    }
    return files;
}

PreviewModulePlane modulePlane(const preview::PlaneSource& plane) {
    // The module takes plain ints, so each bool is passed as 1 or 0.
    return {plane.built ? 1 : 0, plane.sourceLayer, plane.clearance, plane.padsAndVias ? 1 : 0};
}

}  // namespace

std::string load() {
    if (entry != nullptr) {
        return {};
    }
    const std::vector<std::string> files = candidates();
    for (const std::string& file : files) {
        // Only missing files are passed over. A file that exists but fails to load ends the search
        // with the loader's error; the next candidate is not tried.
        if (::access(file.c_str(), F_OK) != 0) {
            continue;
        }
        // Kept loaded for the rest of the run: cairo's static data is only
        // let go of when the process ends.
        void* module = ::dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (module == nullptr) {
            return std::string("the preview module cannot be loaded: ") + ::dlerror();
        }
        entry = reinterpret_cast<PreviewModuleEntry>(::dlsym(module, previewModuleEntryName));
        if (entry == nullptr) {
            ::dlclose(module);
            return file + " is not a preview module of cuprena-cli";
        }
        return {};
    }
    // Names every place looked, joined with " or ". When the program's folder is unknown there are
    // none.
    std::string where;
    for (const std::string& file : files) {
        where += (where.empty() ? "" : " or ") + file;
    }
    return "the preview module is not installed (" + (where.empty() ? "nowhere to look" : where) +
           ")";
}

Drawing draw(const std::string& designPath, const preview::PreviewRequest& request) {
    PreviewModuleRequest in{};
    in.interface = previewModuleInterface;
    // These pointers point into designPath and request, which outlive the entry call below.
    in.designPath = designPath.c_str();
    in.picturePath = request.picturePath.c_str();
    in.format = static_cast<int>(request.format);
    in.width = request.width;
    in.pixelsPerMil = request.pixelsPerMil;
    in.designName = request.designName.c_str();
    in.ground = modulePlane(request.ground);
    in.power = modulePlane(request.power);
    // Lets the module register and drop its temporary files with the host's registry.
    const TemporaryRegistryHost registry = temporaryRegistryHost();
    in.registerTemporary = registry.add;
    in.forgetTemporary = registry.remove;
    PreviewModuleOutcome out{};
    const int status = entry(&in, &out);
    Drawing drawing;
    drawing.message = out.message;
    switch (status) {
        case previewDrawn:
            drawing.outcome = Drawing::Outcome::drawn;
            break;
        case previewDesignUnreadable:
            drawing.outcome = Drawing::Outcome::designUnreadable;
            break;
        case previewPictureUnwritable:
            drawing.outcome = Drawing::Outcome::pictureUnwritable;
            break;
        // Any status the host does not know is treated as a failed drawing.
        default:
            drawing.outcome = Drawing::Outcome::drawingFailed;
            break;
    }
    return drawing;
}

}  // namespace previewModule
