/*
 * Reads single keys of the desktop's GSettings and hands each back as a value or an error text.
 * Both readers go through open_settings(), which checks schema and key first, then test the stored
 * type before unpacking it. The caller of open_settings() owns the returned GSettings and must
 * unref it.
 */
#include "ui/shell/system_settings.hpp"

#include <fmt/format.h>
#include <gio/gio.h>

namespace ts::ui {

namespace {

constexpr std::string_view kInterfaceSchema = "org.gnome.desktop.interface";

// Opens the settings of an installed schema that has the key, else an error.
std::expected<GSettings*, std::string> open_settings(std::string_view schema_id,
                                                     std::string_view key) {
    GSettingsSchemaSource* source = g_settings_schema_source_get_default();
    if (!source) return std::unexpected(std::string("no settings schemas are installed"));
    // GLib wants a terminated C string, which a string_view does not promise.
    const std::string schema_name(schema_id);
    GSettingsSchema* schema = g_settings_schema_source_lookup(source, schema_name.c_str(), TRUE);
    if (!schema) return std::unexpected(fmt::format("the schema {} is not installed", schema_id));
    const std::string key_name(key);
    // g_settings_get_value() aborts the process on an unknown key, so the key is checked before a
    // GSettings exists.
    const bool has_key = g_settings_schema_has_key(schema, key_name.c_str());
    GSettings* settings = has_key ? g_settings_new_full(schema, nullptr, nullptr) : nullptr;
    // The GSettings holds its own reference to the schema, so the one from the lookup is dropped
    // on both paths.
    g_settings_schema_unref(schema);
    if (!has_key) return std::unexpected(fmt::format("{} has no key {}", schema_id, key));
    return settings;
}

}  // namespace

std::expected<bool, std::string> read_system_bool(std::string_view schema, std::string_view key) {
    auto settings = open_settings(schema, key);
    if (!settings) return std::unexpected(settings.error());
    const std::string key_name(key);
    GVariant* value = g_settings_get_value(*settings, key_name.c_str());
    std::expected<bool, std::string> result =
        std::unexpected(fmt::format("{} is not a boolean", key));
    if (g_variant_is_of_type(value, G_VARIANT_TYPE_BOOLEAN)) result = g_variant_get_boolean(value);
    g_variant_unref(value);
    g_object_unref(*settings);
    return result;
}

std::expected<std::string, std::string> read_system_string(std::string_view schema,
                                                           std::string_view key) {
    auto settings = open_settings(schema, key);
    if (!settings) return std::unexpected(settings.error());
    const std::string key_name(key);
    GVariant* value = g_settings_get_value(*settings, key_name.c_str());
    std::expected<std::string, std::string> result =
        std::unexpected(fmt::format("{} is not a text", key));
    if (g_variant_is_of_type(value, G_VARIANT_TYPE_STRING)) {
        // The text belongs to the variant, so it is copied before the unref below.
        result = std::string(g_variant_get_string(value, nullptr));
    }
    g_variant_unref(value);
    g_object_unref(*settings);
    return result;
}

SystemTheme read_system_theme() {
    const auto scheme = read_system_string(kInterfaceSchema, "color-scheme");
    // A read error counts as Unknown, just like any other scheme.
    return scheme && *scheme == "prefer-dark" ? SystemTheme::Dark : SystemTheme::Unknown;
}

}  // namespace ts::ui
