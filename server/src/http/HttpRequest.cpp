/*
 * Finds headers by exact name and cuts the query off the target; both return views that die with
 * the request.
 */
#include "http/HttpRequest.h"

namespace talvani::server {

std::string_view HttpRequest::header(std::string_view name) const {
    for (const auto& [key, value] : headers) {
        if (key == name) {
            return value;
        }
    }
    return {};
}

std::string_view HttpRequest::path() const {
    const std::string_view view(target);
    return view.substr(0, view.find('?'));
}

}  // namespace talvani::server
