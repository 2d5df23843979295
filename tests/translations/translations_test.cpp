#include "document/annotation_tool.h"
#include "document/enum_values.h"
#include "editor/editor_model.h"
#include "shell/app_translations.h"
#include "support/test_support.h"
#include "ui/quibbet_brand.h"
#include "window/editor_output_buttons.h"
#include "window/editor_tool_button.h"
#include "window/editor_view.h"
#include "window/editor_window.h"
#include "window/editor_window_fixture.h"
#include "window/quibbet_commands.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLibraryInfo>
#include <QMenuBar>
#include <QPushButton>
#include <QTranslator>

#include <gtest/gtest.h>

using namespace quibbet;

namespace {

const QStringList shipped{QStringLiteral("de"), QStringLiteral("es"), QStringLiteral("fr")};

// Each case starts and ends in English: the translators a case installs go.
class Translations : public ::testing::Test {
protected:
    void TearDown() override {
        for (QTranslator* translator : qApp->findChildren<QTranslator*>()) {
            QCoreApplication::removeTranslator(translator);
            delete translator;
        }
    }

    static QStringList menuTitles() {
        QMenuBar bar;
        EditorModel model;
        QuibbetCommands commands(&model, &bar, {});
        QStringList titles;
        for (QAction* menu : bar.actions()) {
            titles << menu->text();
        }
        return titles;
    }
};

TEST_F(Translations, TheProgramCarriesEveryShippedLanguage) {
    EXPECT_EQ(AppTranslations::shippedLanguages(), shipped);
}

TEST_F(Translations, TheLocaleChoosesTheLanguageAndOthersStayEnglish) {
    struct Case {
        const char* locale;
        const char* installed;
    };
    const Case cases[] = {
        {"de_DE", "de"}, {"de_AT", "de"}, {"fr_CA", "fr"}, {"es_MX", "es"},
        {"en_GB", ""},   {"it_IT", ""},   {"C", ""},
    };
    const QStringList english = menuTitles();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        EXPECT_EQ(AppTranslations::install(QLocale(QString::fromLatin1(c.locale))),
                  QString::fromLatin1(c.installed));
        const QStringList titles = menuTitles();
        ASSERT_EQ(titles.size(), english.size());
        for (qsizetype i = 0; i < titles.size(); ++i) {
            // Every menu title differs from the English one in each shipped
            // language: a title looked up under the wrong context would not.
            EXPECT_EQ(titles[i] == english[i], *c.installed == '\0') << titles[i].toStdString();
        }
        TearDown();
    }
}

// Titles made from raw values at run time have no literal lupdate could see;
// each needs its entry all the same.
TEST_F(Translations, EveryToolTitleIsTranslated) {
    for (const QString& language : shipped) {
        QTranslator translator;
        ASSERT_TRUE(translator.load(QStringLiteral(":/i18n/quibbet_") + language));
        for (const auto& [tool, raw] : EnumValues<AnnotationTool>::entries) {
            const QString english = title(tool);
            EXPECT_FALSE(translator.translate("AnnotationTool", qPrintable(english)).isEmpty())
                << language.toStdString() << ": \"" << english.toStdString() << "\"";
        }
    }
}

TEST_F(Translations, QtsOwnButtonsFollowTheLanguageWhereQtsTranslationsAreInstalled) {
    const QString path = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (!QFileInfo::exists(path + QStringLiteral("/qtbase_de.qm"))) {
        GTEST_SKIP() << "Qt's German translation is not installed (qt6-translations-l10n)";
    }
    ASSERT_EQ(AppTranslations::install(QLocale(QStringLiteral("de_DE"))), QStringLiteral("de"));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Abbrechen"));
}

// Where the English tool bar has room for every title (twelve tools need a
// wide window), every language shows its whole tool bar too: no tool's title
// is wider than its tile and no output button narrower than its text (German
// is the longest).
TEST_F(Translations, TheToolBarShowsEveryTitleWholeInEachLanguage) {
    for (const QString& language : QStringList{QString()} + shipped) {
        SCOPED_TRACE(language.isEmpty() ? "en" : language.toStdString());
        if (!language.isEmpty()) {
            ASSERT_EQ(AppTranslations::install(QLocale(language)), language);
        }
        {
            struct Window : test::EditorWindowFixture {
                using EditorWindowFixture::window;
                void TestBody() override {}
            } fixture;
            EditorWindow& window = fixture.window;
            window.show();
            window.resize(1300, 700);
            EditorView* view = window.view();
            ASSERT_TRUE(test::spinUntil([&] { return !view->isToolBarCompact(); }));
            for (EditorToolButton* button : view->toolButtons()) {
                const QFontMetrics metrics(QuibbetBrand::interfaceFont(11, QFont::Medium));
                EXPECT_LE(metrics.horizontalAdvance(button->accessibleName()), button->width())
                    << button->accessibleName().toStdString();
            }
            for (QPushButton* button :
                 {view->outputButtons()->saveButton(), view->outputButtons()->copyButton()}) {
                EXPECT_GE(button->width(), button->sizeHint().width())
                    << button->text().toStdString();
            }
        }
        TearDown();
    }
}

} // namespace
