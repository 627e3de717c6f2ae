#include "prof/provider_tables.h"

#include "prof/run_context.h"

namespace prof {

void build_claim_provider_table(ProfRun&, ProviderTable& table) { table = ProviderTable{}; }
void build_line_provider_table(ProfRun&, ProviderTable& table) { table = ProviderTable{}; }

int lookup_provider(const ProviderTable& table, const std::string& role_key, int start) {
    for (int i = start < 0 ? 0 : start; i < static_cast<int>(table.size()); ++i) {
        if (!table[i].role_key.empty() && table[i].role_key == role_key) return i;
    }
    return -1;
}

int find_provider_in_claim(ProfRun&, const std::string&, int, ProviderEntry&) { return 0; }

}  // namespace prof
