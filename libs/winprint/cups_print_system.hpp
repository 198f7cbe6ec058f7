#pragma once
// The printing system reached through CUPS (the server CUPS_SERVER or the
// client configuration names).
#include "winprint/print_system.hpp"

namespace ts::winprint {

class CupsPrintSystem final : public PrintSystem {
  public:
    std::expected<std::vector<PrintDestination>, std::string> destinations() override;
    std::expected<PrinterCapabilities, std::string> capabilities(
        const std::string& printer) override;
    std::expected<PrintTicket, std::string> resolve(const std::string& printer,
                                                    const PrintTicket& ticket) override;
    std::expected<void, std::string> print(const std::string& printer, const PrintTicket& ticket,
                                           const std::string& job_name,
                                           const std::filesystem::path& file) override;
};

}  // namespace ts::winprint
