#include "engine/edit_executor.hpp"

#include <fmt/format.h>

#include "cos/page_tree.hpp"
#include "cos/protection.hpp"
#include "engine/adapters/create.hpp"
#include "engine/adapters/data_exchange.hpp"
#include "engine/adapters/object_edit.hpp"
#include "engine/adapters/organize.hpp"
#include "engine/adapters/xfa.hpp"
#include "engine/data_file.hpp"
#include "engine/edit_geometry.hpp"
#include "engine/edit_random.hpp"
#include "engine/history_label.hpp"
#include "engine/protection_passwords.hpp"
#include "engine/source_documents.hpp"

namespace ts::engine {
namespace {

using Result = std::expected<void, EngineError>;
using Kind = EngineError::Kind;

std::unexpected<EngineError> fail(Kind kind, std::string text) {
    return std::unexpected(EngineError::with_text(kind, std::move(text)));
}

// The edit's subsystem is not built yet: nothing changes.
Result unavailable(const DocumentEdit& edit) {
    return fail(Kind::Failed, fmt::format("{} is not available yet", history_label(edit).text));
}

template <class T>
Result organize(const std::expected<T, OrganizeError>& result) {
    if (result) return {};
    return fail(Kind::Organize, result.error().message());
}

bool document_protected(const cos::Document& document) {
    if (document.security_changed) return document.new_security != nullptr;
    return document.security != nullptr;
}

Result protect_with_password(cos::Document& document, const PasswordProtection& protection,
                             EditContext& context) {
    if (auto checked = check_protection_passwords(protection); !checked) return checked;
    auto id_seed = random_bytes_32(context);
    if (!id_seed) return std::unexpected(id_seed.error());
    auto owner_seed = random_bytes_32(context);
    if (!owner_seed) return std::unexpected(owner_seed.error());

    crypt::ProtectionSettings settings;
    settings.seed = *id_seed;
    settings.user_password = protection.open_password.value_or("");
    settings.owner_password = protection.permissions_password.value_or(lower_hex(*owner_seed));
    settings.permissions = permission_value(protection);
    settings.level = static_cast<crypt::ProtectionLevel>(std::min<std::uint8_t>(
        protection.compatibility, static_cast<std::uint8_t>(crypt::ProtectionLevel::Aes256)));
    settings.encrypt_metadata = protection.encrypt_metadata;
    if (auto set = cos::set_password_protection(document, settings); !set) {
        return fail(Kind::Invalid, set.error().message());
    }
    return {};
}

Result remove_security(cos::Document& document) {
    if (!document_protected(document)) return fail(Kind::Invalid, "the document isn't protected");
    cos::remove_encryption(document);
    return {};
}

Result add_image(cos::Document& document, const edits::AddImage& edit) {
    const std::vector<cos::PageEntry> pages = cos::collect_pages(document);
    if (edit.page >= pages.size()) {
        return fail(Kind::Invalid, fmt::format("page {} does not exist", edit.page + 1));
    }
    auto image = image_file_to_pdf(document, edit.name, *edit.image);
    if (!image) return std::unexpected(EngineError::other(edit.name, image.error()));
    Rect box;
    if (edit.placement) {
        box = *edit.placement;
    } else {
        const auto [width, height] = cos::page_display_size(pages[edit.page].dict, document);
        box = centred_image_rect(width, height, image->width, image->height);
    }
    if (auto added = add_image_item(document, edit.page, box, image->reference); !added) {
        return fail(Kind::Edit, added.error());
    }
    return {};
}

Result image_operation(const DocumentEdit& edit, const cos::Document& document) {
    const auto& operation = *edit.as<edits::ImageOperation>();
    auto placements = find_page_images(document, operation.page);
    if (!placements) return fail(Kind::Edit, placements.error());
    if (operation.image >= placements->size()) {
        return fail(Kind::Edit, fmt::format("page {} has no image {}", operation.page + 1,
                                            operation.image + 1));
    }
    const ImagePlacement& placement = (*placements)[operation.image];
    if (std::holds_alternative<edits::ImageReplace>(operation.operation) &&
        placement.form_xobject) {
        return fail(Kind::Edit, "grouped Form artwork cannot be replaced with a bitmap");
    }
    return unavailable(edit);
}

Result import_data(cos::Document& document, const edits::ImportData& edit) {
    auto import_as_comments = [&]() -> Result {
        if (auto imported = import_comments(document, *edit.data); !imported) {
            return fail(Kind::FormData, imported.error());
        }
        return {};
    };
    if (!has_xfa_form(document)) return import_as_comments();
    const std::string_view bytes(reinterpret_cast<const char*>(edit.data->data()),
                                 edit.data->size());
    DataFileKind kind = classify_data_file(bytes);
    if (std::holds_alternative<FdfData>(kind)) return import_as_comments();
    if (const auto* refusal = std::get_if<DataRefusal>(&kind)) {
        return fail(Kind::Message, refusal->message);
    }
    if (looks_like_xfa_data(std::get<DataText>(kind).text)) {
        return fail(Kind::WriteFailed, "importing XFA data is not available yet");
    }
    return import_as_comments();
}

}  // namespace

std::expected<void, EngineError> execute_edit(cos::Document& document, const DocumentEdit& edit,
                                              EditContext& context) {
    if (const auto* rotate = edit.as<edits::RotatePages>()) {
        return organize(rotate_pages(document, rotate->pages, rotate->degrees));
    }
    if (const auto* info = edit.as<edits::SetInfo>()) {
        return organize(set_document_info_fields(document, info->key, info->value));
    }
    if (const auto* source = edit.as<edits::ReplacePages>()) {
        if (auto opened = open_source_bytes(source->source_name, source->source, std::nullopt);
            !opened) {
            return std::unexpected(opened.error());
        }
        return unavailable(edit);
    }
    if (const auto* source = edit.as<edits::InsertPagesFrom>()) {
        if (auto opened = open_source_bytes(source->source_name, source->source, std::nullopt);
            !opened) {
            return std::unexpected(opened.error());
        }
        return unavailable(edit);
    }
    if (const auto* image = edit.as<edits::AddImage>()) return add_image(document, *image);
    if (edit.as<edits::ImageOperation>()) return image_operation(edit, document);
    if (const auto* data = edit.as<edits::ImportData>()) return import_data(document, *data);
    if (const auto* protect = edit.as<edits::ProtectWithPassword>()) {
        return protect_with_password(document, protect->protection, context);
    }
    if (edit.as<edits::RemoveSecurity>()) return remove_security(document);
    if (const auto* batch = edit.as<edits::Batch>()) {
        for (const DocumentEdit& sub : batch->edits) {
            if (auto done = execute_edit(document, sub, context); !done) return done;
        }
        return {};
    }
    return unavailable(edit);
}

}  // namespace ts::engine
