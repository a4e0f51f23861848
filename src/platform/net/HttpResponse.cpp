// What both backends answer with, libcurl's and the browser's.
#include "platform/net/Http.h"

namespace tv {

std::string HttpResponse::header(std::string_view lowerName) const {
    for (const auto& [name, value] : headers) {
        if (name == lowerName) return value;
    }
    return {};
}

}  // namespace tv
