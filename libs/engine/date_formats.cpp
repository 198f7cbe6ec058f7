/*
 * Checks date patterns and renders dates with them, using month and weekday names from a built-in
 * language table. A pattern is validated once, kept as text with its backslashes, and split into
 * tokens again whenever a date is rendered. The engine holds an optional format and an optional
 * language; the setters store only checked values there, and the rendering functions fall back to
 * them when the caller passes none. Text meant for Fill & Sign goes through one more check, which
 * refuses characters that WinAnsi can't encode.
 */
#include "engine/date_formats.hpp"

#include <fmt/format.h>

#include <algorithm>

#include "base/utf8.hpp"
#include "base/white_space.hpp"
#include "fonts/win_ansi.hpp"

namespace ts::engine {
namespace {

// Counted in code points after trimming, with backslashes included; a pattern of exactly 64 is
// still accepted.
constexpr std::size_t kMaxPatternLength = 64;

using Months = std::array<std::string_view, 12>;

// clang-format off
constexpr DateLanguage kLanguages[] = {
    {"en", "English",
     {{"January", "February", "March", "April", "May", "June", "July", "August", "September", "October", "November", "December"}},
     {{"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"}},
     {{"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"}},
     {{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"}},
     std::nullopt},
    {"ja", "日本語",
     {{"1月", "2月", "3月", "4月", "5月", "6月", "7月", "8月", "9月", "10月", "11月", "12月"}},
     {{"1月", "2月", "3月", "4月", "5月", "6月", "7月", "8月", "9月", "10月", "11月", "12月"}},
     {{"日曜日", "月曜日", "火曜日", "水曜日", "木曜日", "金曜日", "土曜日"}},
     {{"日", "月", "火", "水", "木", "金", "土"}},
     std::nullopt},
    {"zh-hans", "简体中文",
     {{"一月", "二月", "三月", "四月", "五月", "六月", "七月", "八月", "九月", "十月", "十一月", "十二月"}},
     {{"1月", "2月", "3月", "4月", "5月", "6月", "7月", "8月", "9月", "10月", "11月", "12月"}},
     {{"星期日", "星期一", "星期二", "星期三", "星期四", "星期五", "星期六"}},
     {{"周日", "周一", "周二", "周三", "周四", "周五", "周六"}},
     std::nullopt},
    {"zh-hant", "繁體中文",
     {{"一月", "二月", "三月", "四月", "五月", "六月", "七月", "八月", "九月", "十月", "十一月", "十二月"}},
     {{"1月", "2月", "3月", "4月", "5月", "6月", "7月", "8月", "9月", "10月", "11月", "12月"}},
     {{"星期日", "星期一", "星期二", "星期三", "星期四", "星期五", "星期六"}},
     {{"週日", "週一", "週二", "週三", "週四", "週五", "週六"}},
     std::nullopt},
    {"cs", "Čeština",
     {{"leden", "únor", "březen", "duben", "květen", "červen", "červenec", "srpen", "září", "říjen", "listopad", "prosinec"}},
     {{"led", "úno", "bře", "dub", "kvě", "čvn", "čvc", "srp", "zář", "říj", "lis", "pro"}},
     {{"neděle", "pondělí", "úterý", "středa", "čtvrtek", "pátek", "sobota"}},
     {{"ne", "po", "út", "st", "čt", "pá", "so"}},
     Months{"ledna", "února", "března", "dubna", "května", "června", "července", "srpna", "září", "října", "listopadu", "prosince"}},
    {"pt-br", "Português (Brasil)",
     {{"janeiro", "fevereiro", "março", "abril", "maio", "junho", "julho", "agosto", "setembro", "outubro", "novembro", "dezembro"}},
     {{"jan", "fev", "mar", "abr", "mai", "jun", "jul", "ago", "set", "out", "nov", "dez"}},
     {{"domingo", "segunda-feira", "terça-feira", "quarta-feira", "quinta-feira", "sexta-feira", "sábado"}},
     {{"dom", "seg", "ter", "qua", "qui", "sex", "sáb"}},
     std::nullopt},
    {"de", "Deutsch",
     {{"Januar", "Februar", "März", "April", "Mai", "Juni", "Juli", "August", "September", "Oktober", "November", "Dezember"}},
     {{"Jan.", "Feb.", "März", "Apr.", "Mai", "Juni", "Juli", "Aug.", "Sept.", "Okt.", "Nov.", "Dez."}},
     {{"Sonntag", "Montag", "Dienstag", "Mittwoch", "Donnerstag", "Freitag", "Samstag"}},
     {{"So.", "Mo.", "Di.", "Mi.", "Do.", "Fr.", "Sa."}},
     std::nullopt},
    {"es", "Español",
     {{"enero", "febrero", "marzo", "abril", "mayo", "junio", "julio", "agosto", "septiembre", "octubre", "noviembre", "diciembre"}},
     {{"ene", "feb", "mar", "abr", "may", "jun", "jul", "ago", "sept", "oct", "nov", "dic"}},
     {{"domingo", "lunes", "martes", "miércoles", "jueves", "viernes", "sábado"}},
     {{"dom", "lun", "mar", "mié", "jue", "vie", "sáb"}},
     std::nullopt},
    {"fr", "Français",
     {{"janvier", "février", "mars", "avril", "mai", "juin", "juillet", "août", "septembre", "octobre", "novembre", "décembre"}},
     {{"janv.", "févr.", "mars", "avr.", "mai", "juin", "juil.", "août", "sept.", "oct.", "nov.", "déc."}},
     {{"dimanche", "lundi", "mardi", "mercredi", "jeudi", "vendredi", "samedi"}},
     {{"dim.", "lun.", "mar.", "mer.", "jeu.", "ven.", "sam."}},
     std::nullopt},
    {"ru", "Русский",
     {{"январь", "февраль", "март", "апрель", "май", "июнь", "июль", "август", "сентябрь", "октябрь", "ноябрь", "декабрь"}},
     {{"янв.", "февр.", "март", "апр.", "май", "июнь", "июль", "авг.", "сент.", "окт.", "нояб.", "дек."}},
     {{"воскресенье", "понедельник", "вторник", "среда", "четверг", "пятница", "суббота"}},
     {{"вс", "пн", "вт", "ср", "чт", "пт", "сб"}},
     Months{"января", "февраля", "марта", "апреля", "мая", "июня", "июля", "августа", "сентября", "октября", "ноября", "декабря"}},
    {"kk", "Қазақша",
     {{"қаңтар", "ақпан", "наурыз", "сәуір", "мамыр", "маусым", "шілде", "тамыз", "қыркүйек", "қазан", "қараша", "желтоқсан"}},
     {{"қаң", "ақп", "нау", "сәу", "мам", "мау", "шіл", "там", "қыр", "қаз", "қар", "жел"}},
     {{"жексенбі", "дүйсенбі", "сейсенбі", "сәрсенбі", "бейсенбі", "жұма", "сенбі"}},
     {{"жк", "дс", "сс", "ср", "бс", "жм", "сб"}},
     std::nullopt},
    {"bg", "Български",
     {{"януари", "февруари", "март", "април", "май", "юни", "юли", "август", "септември", "октомври", "ноември", "декември"}},
     {{"яну", "фев", "март", "апр", "май", "юни", "юли", "авг", "сеп", "окт", "ное", "дек"}},
     {{"неделя", "понеделник", "вторник", "сряда", "четвъртък", "петък", "събота"}},
     {{"нд", "пн", "вт", "ср", "чт", "пт", "сб"}},
     std::nullopt},
    {"te", "తెలుగు",
     {{"జనవరి", "ఫిబ్రవరి", "మార్చి", "ఏప్రిల్", "మే", "జూన్", "జులై", "ఆగస్టు", "సెప్టెంబర్", "అక్టోబర్", "నవంబర్", "డిసెంబర్"}},
     {{"జన", "ఫిబ్ర", "మార్చి", "ఏప్రి", "మే", "జూన్", "జులై", "ఆగ", "సెప్టెం", "అక్టో", "నవం", "డిసెం"}},
     {{"ఆదివారం", "సోమవారం", "మంగళవారం", "బుధవారం", "గురువారం", "శుక్రవారం", "శనివారం"}},
     {{"ఆది", "సోమ", "మంగళ", "బుధ", "గురు", "శుక్ర", "శని"}},
     std::nullopt},
    {"hu", "Magyar",
     {{"január", "február", "március", "április", "május", "június", "július", "augusztus", "szeptember", "október", "november", "december"}},
     {{"jan.", "febr.", "márc.", "ápr.", "máj.", "jún.", "júl.", "aug.", "szept.", "okt.", "nov.", "dec."}},
     {{"vasárnap", "hétfő", "kedd", "szerda", "csütörtök", "péntek", "szombat"}},
     {{"V", "H", "K", "Sze", "Cs", "P", "Szo"}},
     std::nullopt},
    {"uk", "Українська",
     {{"січень", "лютий", "березень", "квітень", "травень", "червень", "липень", "серпень", "вересень", "жовтень", "листопад", "грудень"}},
     {{"січ.", "лют.", "бер.", "квіт.", "трав.", "черв.", "лип.", "серп.", "вер.", "жовт.", "лист.", "груд."}},
     {{"неділя", "понеділок", "вівторок", "середа", "четвер", "пʼятниця", "субота"}},
     {{"нд", "пн", "вт", "ср", "чт", "пт", "сб"}},
     Months{"січня", "лютого", "березня", "квітня", "травня", "червня", "липня", "серпня", "вересня", "жовтня", "листопада", "грудня"}},
    {"it", "Italiano",
     {{"gennaio", "febbraio", "marzo", "aprile", "maggio", "giugno", "luglio", "agosto", "settembre", "ottobre", "novembre", "dicembre"}},
     {{"gen", "feb", "mar", "apr", "mag", "giu", "lug", "ago", "set", "ott", "nov", "dic"}},
     {{"domenica", "lunedì", "martedì", "mercoledì", "giovedì", "venerdì", "sabato"}},
     {{"dom", "lun", "mar", "mer", "gio", "ven", "sab"}},
     std::nullopt},
    {"ar", "العربية",
     {{"يناير", "فبراير", "مارس", "أبريل", "مايو", "يونيو", "يوليو", "أغسطس", "سبتمبر", "أكتوبر", "نوفمبر", "ديسمبر"}},
     {{"يناير", "فبراير", "مارس", "أبريل", "مايو", "يونيو", "يوليو", "أغسطس", "سبتمبر", "أكتوبر", "نوفمبر", "ديسمبر"}},
     {{"الأحد", "الاثنين", "الثلاثاء", "الأربعاء", "الخميس", "الجمعة", "السبت"}},
     {{"الأحد", "الاثنين", "الثلاثاء", "الأربعاء", "الخميس", "الجمعة", "السبت"}},
     std::nullopt},
    {"pl", "Polski",
     {{"styczeń", "luty", "marzec", "kwiecień", "maj", "czerwiec", "lipiec", "sierpień", "wrzesień", "październik", "listopad", "grudzień"}},
     {{"sty", "lut", "mar", "kwi", "maj", "cze", "lip", "sie", "wrz", "paź", "lis", "gru"}},
     {{"niedziela", "poniedziałek", "wtorek", "środa", "czwartek", "piątek", "sobota"}},
     {{"niedz.", "pon.", "wt.", "śr.", "czw.", "pt.", "sob."}},
     Months{"stycznia", "lutego", "marca", "kwietnia", "maja", "czerwca", "lipca", "sierpnia", "września", "października", "listopada", "grudnia"}},
    {"sl", "Slovenščina",
     {{"januar", "februar", "marec", "april", "maj", "junij", "julij", "avgust", "september", "oktober", "november", "december"}},
     {{"jan.", "feb.", "mar.", "apr.", "maj", "jun.", "jul.", "avg.", "sep.", "okt.", "nov.", "dec."}},
     {{"nedelja", "ponedeljek", "torek", "sreda", "četrtek", "petek", "sobota"}},
     {{"ned.", "pon.", "tor.", "sre.", "čet.", "pet.", "sob."}},
     Months{"januarja", "februarja", "marca", "aprila", "maja", "junija", "julija", "avgusta", "septembra", "oktobra", "novembra", "decembra"}},
    {"el", "Ελληνικά",
     {{"Ιανουάριος", "Φεβρουάριος", "Μάρτιος", "Απρίλιος", "Μάιος", "Ιούνιος", "Ιούλιος", "Αύγουστος", "Σεπτέμβριος", "Οκτώβριος", "Νοέμβριος", "Δεκέμβριος"}},
     {{"Ιαν", "Φεβ", "Μαρ", "Απρ", "Μάι", "Ιουν", "Ιουλ", "Αυγ", "Σεπ", "Οκτ", "Νοε", "Δεκ"}},
     {{"Κυριακή", "Δευτέρα", "Τρίτη", "Τετάρτη", "Πέμπτη", "Παρασκευή", "Σάββατο"}},
     {{"Κυρ", "Δευ", "Τρί", "Τετ", "Πέμ", "Παρ", "Σάβ"}},
     Months{"Ιανουαρίου", "Φεβρουαρίου", "Μαρτίου", "Απριλίου", "Μαΐου", "Ιουνίου", "Ιουλίου", "Αυγούστου", "Σεπτεμβρίου", "Οκτωβρίου", "Νοεμβρίου", "Δεκεμβρίου"}},
    {"tr", "Türkçe",
     {{"Ocak", "Şubat", "Mart", "Nisan", "Mayıs", "Haziran", "Temmuz", "Ağustos", "Eylül", "Ekim", "Kasım", "Aralık"}},
     {{"Oca", "Şub", "Mar", "Nis", "May", "Haz", "Tem", "Ağu", "Eyl", "Eki", "Kas", "Ara"}},
     {{"Pazar", "Pazartesi", "Salı", "Çarşamba", "Perşembe", "Cuma", "Cumartesi"}},
     {{"Paz", "Pzt", "Sal", "Çar", "Per", "Cum", "Cmt"}},
     std::nullopt},
    {"lt", "Lietuvių",
     {{"sausis", "vasaris", "kovas", "balandis", "gegužė", "birželis", "liepa", "rugpjūtis", "rugsėjis", "spalis", "lapkritis", "gruodis"}},
     {{"saus.", "vas.", "kov.", "bal.", "geg.", "birž.", "liep.", "rugpj.", "rugs.", "spal.", "lapkr.", "gruod."}},
     {{"sekmadienis", "pirmadienis", "antradienis", "trečiadienis", "ketvirtadienis", "penktadienis", "šeštadienis"}},
     {{"sk", "pr", "an", "tr", "kt", "pn", "št"}},
     Months{"sausio", "vasario", "kovo", "balandžio", "gegužės", "birželio", "liepos", "rugpjūčio", "rugsėjo", "spalio", "lapkričio", "gruodžio"}},
    {"vi", "Tiếng Việt",
     {{"Tháng 1", "Tháng 2", "Tháng 3", "Tháng 4", "Tháng 5", "Tháng 6", "Tháng 7", "Tháng 8", "Tháng 9", "Tháng 10", "Tháng 11", "Tháng 12"}},
     {{"Thg 1", "Thg 2", "Thg 3", "Thg 4", "Thg 5", "Thg 6", "Thg 7", "Thg 8", "Thg 9", "Thg 10", "Thg 11", "Thg 12"}},
     {{"Chủ Nhật", "Thứ Hai", "Thứ Ba", "Thứ Tư", "Thứ Năm", "Thứ Sáu", "Thứ Bảy"}},
     {{"CN", "T2", "T3", "T4", "T5", "T6", "T7"}},
     Months{"tháng 1", "tháng 2", "tháng 3", "tháng 4", "tháng 5", "tháng 6", "tháng 7", "tháng 8", "tháng 9", "tháng 10", "tháng 11", "tháng 12"}},
};
// clang-format on

std::string utf8(char32_t c) {
    std::string out;
    base::append_utf8(out, c);
    return out;
}

std::string repeated(char32_t c, std::uint64_t count) {
    const std::string one = utf8(c);
    std::string out;
    for (std::uint64_t i = 0; i < count; ++i) out += one;
    return out;
}

// Only A to Z change, whatever the locale, so the bytes of multi-byte UTF-8 characters pass
// through untouched.
char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool equal_ignoring_ascii_case(std::string_view a, std::string_view b) {
    // The sizes must be compared first: this form of std::equal reads as many bytes from b as a
    // has, and would run past the end of a shorter b.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return ascii_lower(x) == ascii_lower(y);
           });
}

// 0 is Sunday; none outside the years 1 to 9999 or for a month or day out of
// range (the day is not checked against the month's length).
std::optional<std::size_t> weekday(const LocalDate& date) {
    // Besides rejecting nonsense, these bounds keep the month index inside the offset table and
    // the sum below from going negative, so the remainder is a valid index from 0 to 6.
    if (date.year < 1 || date.year > 9999 || date.month < 1 || date.month > 12 || date.day < 1 ||
        date.day > 31) {
        return std::nullopt;
    }
    static constexpr std::int64_t kMonthOffsets[] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
    // January and February count as part of the year before, which places the leap day at the end
    // of the counted year. The month offsets are built for that shift.
    const std::int64_t y = date.month < 3 ? date.year - 1 : date.year;
    // For 1 March 2024 the sum is 2024 + 506 - 20 + 5 + 2 + 1 = 2518, and 2518 % 7 is 5, a Friday.
    // For 15 January 2024 the year used is 2023: 2023 + 505 - 20 + 5 + 0 + 15 = 2528, which leaves
    // 1, a Monday.
    return static_cast<std::size_t>(
        (y + y / 4 - y / 100 + y / 400 + kMonthOffsets[date.month - 1] + date.day) % 7);
}

// Expects one of the three code letters; anything but y and m gets the day hint. That holds for
// its caller, because is_bad_date_code flags no other letters.
std::string date_code_hint(char32_t c) {
    if (c == U'y') return "yy or yyyy";
    if (c == U'm') return "m, mm, mmm or mmmm";
    return "d, dd, ddd or dddd";
}

// Runs of d and m may have one to four letters, y only two or four. Any other character may repeat
// freely, since it is printed as it stands, and so may escaped letters.
bool is_bad_date_code(const DateToken& token) {
    if (token.literal) return false;
    if (token.ch == U'd' || token.ch == U'm') return token.count > 4;
    if (token.ch == U'y') return token.count != 2 && token.count != 4;
    return false;
}

}  // namespace

// The span views a table with static storage, so it and pointers into it stay valid for the whole
// run. The first entry, English, doubles as the fallback in format_current_date, so its position
// matters.
std::span<const DateLanguage> date_languages() { return kLanguages; }

// Turns a pattern into runs of equal characters: `dd.mm.yyyy` becomes d×2, `.`×1, m×2, `.`×1, y×4.
// No input is refused here; parse_date_format judges the runs afterwards.
std::vector<DateToken> tokenize_date_format(std::string_view pattern) {
    std::vector<DateToken> tokens;
    // Working on code points rather than bytes keeps a non-ASCII separator such as 年 in one token.
    const std::vector<char32_t> points = base::code_points(pattern);
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (points[i] == U'\\') {
            // A final backslash stands for itself.
            const char32_t escaped = i + 1 < points.size() ? points[++i] : U'\\';
            tokens.push_back({1, escaped, true});
            continue;
        }
        // A literal also ends the run before it: `d\dd` is a day code, the letter d and another
        // day code, not `dd` with something in between. The comparison is case-sensitive.
        if (!tokens.empty() && !tokens.back().literal && tokens.back().ch == points[i]) {
            ++tokens.back().count;
        } else {
            tokens.push_back({1, points[i], false});
        }
    }
    return tokens;
}

// Returns the trimmed pattern with its escapes intact, or a message for the user. The checks run
// from general to specific, and the first failure is the one reported, so `HH` is refused for its
// time letter and not for lacking a day, month or year.
std::expected<std::string, std::string> parse_date_format(std::string_view pattern) {
    const std::string_view trimmed = base::trim_white_space(pattern);
    if (trimmed.empty()) return std::unexpected("the date format is empty");
    const std::vector<char32_t> points = base::code_points(trimmed);
    if (points.size() > kMaxPatternLength) {
        return std::unexpected(
            fmt::format("the date format is longer than {} characters", kMaxPatternLength));
    }
    // Only unescaped characters count for the next two checks: `\h` is allowed as text, and `\d`
    // alone does not make the pattern show a day.
    std::vector<char32_t> unescaped;
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (points[i] == U'\\') {
            // Skips the escaped character along with the backslash. After a final backslash the
            // index merely passes the end, which stops the loop.
            ++i;
            continue;
        }
        unescaped.push_back(points[i]);
    }
    // Case matters here: `mm` is a month, but `MM` is refused, so `dd.MM.yyyy` fails with a
    // message naming `M`.
    const auto time_letter = std::find_if(unescaped.begin(), unescaped.end(), [](char32_t c) {
        return c == U'H' || c == U'h' || c == U'M' || c == U's' || c == U't';
    });
    if (time_letter != unescaped.end()) {
        return std::unexpected(
            fmt::format("`{}` is a time letter (H h M s t); put \\ before it to show it as is",
                        utf8(*time_letter)));
    }
    if (std::none_of(unescaped.begin(), unescaped.end(),
                     [](char32_t c) { return c == U'd' || c == U'm' || c == U'y'; })) {
        return std::unexpected("the date format shows no year (y), month (m) or day (d)");
    }
    // Run lengths are checked on the same tokens that rendering will use, so `yyy` or `ddddd` is
    // caught here and quoted back in full with the accepted forms.
    for (const DateToken& token : tokenize_date_format(trimmed)) {
        if (is_bad_date_code(token)) {
            return std::unexpected(fmt::format("`{}` is not a date code; use {}",
                                               repeated(token.ch, token.count),
                                               date_code_hint(token.ch)));
        }
    }
    // The backslashes have to survive, because format_date tokenizes this string again and would
    // otherwise read escaped letters as codes.
    return std::string(trimmed);
}

// Renders whatever it is given and has no failure path. A pattern that skipped parse_date_format
// still produces text, and date parts outside their range appear as numbers where no name exists.
std::string format_date(std::string_view pattern, const LocalDate& date,
                        const DateLanguage& language) {
    const std::vector<DateToken> tokens = tokenize_date_format(pattern);
    const std::optional<std::size_t> day_of_week = weekday(date);
    const bool month_known = date.month >= 1 && date.month <= 12;
    // Only `d` and `dd` print a day number; `ddd` and `dddd` print weekday names and do not call
    // for the genitive.
    const bool day_number_shown = std::any_of(tokens.begin(), tokens.end(), [](const DateToken& t) {
        return !t.literal && t.ch == U'd' && t.count <= 2;
    });
    // Some languages inflect the month next to a day number. In Czech, `d. mmmm` gives "1. března"
    // but `mmmm yyyy` gives "březen 2024". Languages without a genitive list use the plain names
    // in both cases, and short names never change.
    const std::array<std::string_view, 12>& long_months =
        language.genitive_months && day_number_shown ? *language.genitive_months : language.months;

    std::string out;
    for (const DateToken& token : tokens) {
        if (token.literal) {
            out += utf8(token.ch);
        } else if (token.ch == U'd') {
            if (token.count == 2) {
                out += fmt::format("{:02}", date.day);
            } else if (token.count >= 3 && day_of_week) {
                out += token.count == 3 ? language.short_weekdays[*day_of_week]
                                        : language.weekdays[*day_of_week];
            } else {
                out += fmt::format("{}", date.day);
            }
        } else if (token.ch == U'm') {
            if (token.count == 2) {
                out += fmt::format("{:02}", date.month);
            } else if (token.count >= 3 && month_known) {
                out += token.count == 3 ? language.short_months[date.month - 1]
                                        : long_months[date.month - 1];
            } else {
                out += fmt::format("{}", date.month);
            }
        } else if (token.ch == U'y') {
            if (token.count < 4) {
                // The remainder keeps the sign of the year in C++, so 100 is added before the
                // second remainder: 2024 gives 24, 1905 gives "05", and -5 gives 95.
                out += fmt::format("{:02}", ((date.year % 100) + 100) % 100);
            } else {
                // Clamping keeps the field at exactly four digits: 987 prints as 0987, 12024 as
                // 9999 and a negative year as 0000.
                out += fmt::format("{:04}", std::clamp<std::int64_t>(date.year, 0, 9999));
            }
        } else {
            // Separators and letters with no meaning as a code come out as often as they were
            // written.
            out += repeated(token.ch, token.count);
        }
    }
    return out;
}

// Ignores outer white space and ASCII case but otherwise needs the full code: " PT-BR " finds
// pt-br, while "pt" finds nothing. The result points into the static table and must not be freed;
// it is null when no entry matches.
const DateLanguage* match_date_language(std::string_view code) {
    const std::string_view trimmed = base::trim_white_space(code);
    for (const DateLanguage& language : kLanguages) {
        if (equal_ignoring_ascii_case(language.code, trimmed)) return &language;
    }
    return nullptr;
}

// Pattern and language are settled independently, each in the order argument, engine setting,
// built-in default. Only a bad pattern argument causes an error.
std::expected<std::string, std::string> format_current_date(
    const Engine& engine, std::optional<std::string_view> pattern,
    std::optional<std::string_view> language, const SystemClock& clock) {
    std::string chosen(kDefaultDateFormat);
    if (pattern) {
        auto parsed = parse_date_format(*pattern);
        if (!parsed) return std::unexpected(std::move(parsed.error()));
        chosen = std::move(*parsed);
    } else if (engine.date_format) {
        // Used without another check, because set_date_format stores only patterns that have
        // passed parse_date_format.
        chosen = *engine.date_format;
    }
    std::optional<std::string_view> code = language;
    // This view borrows the engine's string, which is not modified during the call.
    if (!code && engine.date_language) code = *engine.date_language;
    const DateLanguage* matched = code ? match_date_language(*code) : nullptr;
    // An unknown code falls back to English without an error, even when the engine has a valid
    // language of its own, because the argument has already displaced that setting.
    return format_date(chosen, today_local_date(engine, clock), matched ? *matched : kLanguages[0]);
}

// On a bad pattern the engine keeps its earlier format.
std::expected<void, std::string> set_date_format(Engine& engine, std::string_view pattern) {
    auto parsed = parse_date_format(pattern);
    if (!parsed) return std::unexpected(std::move(parsed.error()));
    // The default is stored as "not set", so an empty optional is the single way to express it.
    // The comparison uses the trimmed pattern, so added outer spaces make no difference.
    if (*parsed == kDefaultDateFormat) {
        engine.date_format.reset();
    } else {
        engine.date_format = std::move(*parsed);
    }
    return {};
}

// Despite its name this changes the engine: a match is stored, no code at all clears the setting,
// and an unknown code returns an error and leaves the earlier language in place.
std::expected<void, std::string> find_date_language(Engine& engine,
                                                    std::optional<std::string_view> code) {
    if (!code) {
        engine.date_language.reset();
        return {};
    }
    const DateLanguage* matched = match_date_language(*code);
    if (!matched) {
        // The list is built from the table itself, so the message keeps up when a language is
        // added.
        std::string codes;
        for (const DateLanguage& language : kLanguages) {
            if (!codes.empty()) codes += ", ";
            codes += language.code;
        }
        return std::unexpected(
            fmt::format("unknown date language {} (use one of {})", *code, codes));
    }
    // Stores the table's spelling rather than the caller's, so " DE " is kept as "de".
    engine.date_language = std::string(matched->code);
    return {};
}

// Returns each character that WinAnsi can't hold once, in order of first appearance; an empty
// result means the text can be written. "5 марта 2024" gives "март", with the repeated а listed
// only once.
std::string check_western_text(std::string_view text) {
    std::vector<char32_t> found;
    for (const char32_t c : base::code_points(text)) {
        // A result of "?" is taken to mean that there is no encoding. A real question mark encodes
        // to the same thing, so it has to be let through before that test.
        if (c == U'?' || fonts::encode_win_ansi(utf8(c)) != "?") continue;
        if (std::find(found.begin(), found.end(), c) == found.end()) found.push_back(c);
    }
    std::string out;
    for (const char32_t c : found) base::append_utf8(out, c);
    return out;
}

// Formats the date first and tests the finished text, because the pattern's literals and the
// language's names can both bring in characters outside WinAnsi. A numeric format can therefore
// succeed in a language whose month names would be refused.
std::expected<std::string, std::string> fill_sign_date_text(
    const Engine& engine, std::optional<std::string_view> pattern,
    std::optional<std::string_view> language, const SystemClock& clock) {
    auto text = format_current_date(engine, pattern, language, clock);
    if (!text) return text;
    const std::string unwritable = check_western_text(*text);
    if (unwritable.empty()) return text;
    return std::unexpected(
        fmt::format("\"{}\" can't be written into the PDF yet: Fill & Sign text is Western "
                    "European only ({}); pick a numeric format such as dd.mm.yyyy",
                    *text, unwritable));
}

// Drops bracketed parts, so `form1[0].page[1].name[0]` becomes `form1.page.name`. Going byte by
// byte is fine for UTF-8, where bracket bytes never occur inside a longer character.
std::string strip_som_indexes(std::string_view text) {
    std::string out;
    // A flag and not a depth: the first `]` ends the skipping, however many `[` came before it. An
    // unclosed `[` drops the rest of the text, and a stray `]` is itself dropped.
    bool inside = false;
    for (const char c : text) {
        if (c == '[') {
            inside = true;
        } else if (c == ']') {
            inside = false;
        } else if (!inside) {
            out += c;
        }
    }
    return out;
}

}  // namespace ts::engine
