#include "status/directory_listing.h"

#include "status/run_context.h"

namespace status {

int WriteDirectoryListing(StatusRun& /*run*/, const std::string& /*directory*/, const std::string& /*output_name*/,
                          bool /*dir_all*/, const std::vector<std::string>& /*file_names*/) {
    return 0;
}

}  // namespace status
