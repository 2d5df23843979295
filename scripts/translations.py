#!/usr/bin/env python3
"""Keeps translations/quibbet_*.ts in step with the code, and checks them.

  translations.py --lupdate PATH --source-dir DIR update
      runs lupdate over src/ into the .ts files: new source strings arrive as
      unfinished messages, removed ones leave.
  translations.py --lupdate PATH --source-dir DIR check
      runs the same lupdate into copies and fails when the copies differ from
      the files (a source string of the code is missing from them, or one they
      list is gone), when a message has no finished translation, when a
      translation drops or adds a placeholder, or breaks a rule of its
      language (below).
"""

import argparse
import json
import re
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree
from pathlib import Path


def tool_letters(source_dir):
    """The letters that choose a tool with Alt, read from optionShortcut() so
    the check follows the tools; no menu title may take one as its mnemonic."""
    code = (source_dir / "src" / "document" / "annotation_tool.cpp").read_text(encoding="utf-8")
    body = code[code.index("optionShortcut("):]
    body = body[:body.index("\n}\n")]
    return set(re.findall(r"return u'(.)';", body))

MNEMONIC = re.compile(r"&([^&\s])")
PLACEHOLDER = re.compile(r"%(?:L?[0-9]{1,2}|n)")
NO_BREAK_SPACES = "\u00a0\u202f"


def french_spacing_is_right(text):
    """French puts a non-breaking space (U+00A0, or the narrow U+202F) before
    ; ! ? », before a colon that ends a clause, and after «."""
    for index, mark in enumerate(text):
        before = text[index - 1] if index else ""
        after = text[index + 1] if index + 1 < len(text) else ""
        if mark in ";!?»" and before not in NO_BREAK_SPACES:
            return False
        if mark == ":" and (after in ("", " ", "\n")) and before not in NO_BREAK_SPACES:
            return False
        if mark == "«" and after not in NO_BREAK_SPACES:
            return False
    return True


def ts_files(source_dir):
    return sorted((source_dir / "translations").glob("quibbet_*.ts"))


def write_sticker_texts(source_dir, folder):
    """The stickers' names and descriptions live in their manifest; lupdate
    reads them from a file made from it (context StickerCatalog)."""
    manifest = json.loads((source_dir / "resources/stickers/manifest.json").read_text())
    lines = []
    for sticker in manifest["stickers"]:
        for field in ("name", "accessibilityDescription"):
            lines.append(f'QT_TRANSLATE_NOOP("StickerCatalog", {json.dumps(sticker[field])});')
    path = Path(folder) / "sticker_manifest_texts.cpp"
    path.write_text("\n".join(lines) + "\n")
    return path


def run_lupdate(lupdate, source_dir, targets):
    with tempfile.TemporaryDirectory() as folder:
        stickers = write_sticker_texts(source_dir, folder)
        command = [lupdate, "-silent", "-locations", "none", "-no-obsolete", "-no-ui-lines",
                   "-extensions", "cpp,h", str(source_dir / "src"), str(stickers),
                   "-ts", *map(str, targets)]
        result = subprocess.run(command, capture_output=True, text=True)
    problems = [line for line in (result.stdout + result.stderr).splitlines()
                if "warning" in line.lower() or "error" in line.lower()]
    if result.returncode != 0:
        problems.append(f"lupdate exited with {result.returncode}")
    return problems


def messages(path):
    """{(context, source, comment): message element} of a .ts file."""
    found = {}
    for context in ElementTree.parse(path).getroot().iter("context"):
        name = context.findtext("name")
        for message in context.iter("message"):
            key = (name, message.findtext("source"), message.findtext("comment") or "")
            found[key] = message
    return found


def translations_of(message):
    translation = message.find("translation")
    forms = translation.findall("numerusform")
    return translation, [form.text or "" for form in forms] if forms else [translation.text or ""]


def placeholders(text):
    return sorted(PLACEHOLDER.findall(text))


def edges(text):
    return text[:len(text) - len(text.lstrip())], text[len(text.rstrip()):]


def language_problems(language, context, source, text, letters):
    problems = []
    # The code joins some texts to others ("Opened · " + a name).
    if edges(text) != edges(source):
        problems.append("starts or ends with other spaces than the source")
    if language == "fr":
        if not french_spacing_is_right(text):
            problems.append("needs a non-breaking space before : ; ! ? » and after «")
    if '"' in text and '"' not in source:
        problems.append("uses a straight quote where the language has typographic ones")
    source_mnemonic = MNEMONIC.search(source)
    if source_mnemonic:
        marks = MNEMONIC.findall(text)
        if len(marks) != 1:
            problems.append("needs exactly one mnemonic (&)")
        elif context.endswith("QuibbetCommands") and marks[0].lower() in letters:
            problems.append(f"takes Alt+{marks[0]}, which chooses a tool")
    elif MNEMONIC.search(text):
        problems.append("adds a mnemonic (&) the source does not have")
    return problems


def check_file(path, copy, letters):
    problems = []
    language = path.stem.split("_", 1)[1]
    ours, current = messages(path), messages(copy)
    for key in current.keys() - ours.keys():
        problems.append(f"{path.name}: missing {key[0]} \"{key[1]}\" (run update_translations)")
    for key in ours.keys() - current.keys():
        problems.append(f"{path.name}: lists {key[0]} \"{key[1]}\", which the code no longer has "
                        "(run update_translations)")
    for key, message in ours.items():
        context, source, _ = key
        translation, texts = translations_of(message)
        where = f"{path.name}: {context} \"{source}\""
        if translation.get("type") in ("unfinished", "vanished", "obsolete") or not all(texts):
            problems.append(f"{where} has no finished translation")
            continue
        wanted = placeholders(source)
        for text in texts:
            if placeholders(text) != wanted:
                problems.append(f"{where}: \"{text}\" has placeholders {placeholders(text)}, "
                                f"the source {wanted}")
            problems += [f"{where}: \"{text}\" {problem}"
                         for problem in language_problems(language, context, source, text, letters)]
    return problems


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--lupdate", required=True)
    parser.add_argument("--source-dir", required=True, type=Path)
    parser.add_argument("mode", choices=["update", "check"])
    arguments = parser.parse_args()
    files = ts_files(arguments.source_dir)
    if not files:
        print("translations: no translations/quibbet_*.ts", file=sys.stderr)
        return 1
    if arguments.mode == "update":
        problems = run_lupdate(arguments.lupdate, arguments.source_dir, files)
        for problem in problems:
            print(f"translations: {problem}", file=sys.stderr)
        for path in files:
            unfinished = [key for key, message in messages(path).items()
                          if message.find("translation").get("type") == "unfinished"]
            print(f"{path.name}: {len(unfinished)} to translate")
        return 1 if problems else 0
    with tempfile.TemporaryDirectory() as folder:
        copies = []
        for path in files:
            copies.append(Path(folder) / path.name)
            shutil.copy(path, copies[-1])
        problems = run_lupdate(arguments.lupdate, arguments.source_dir, copies)
        for path, copy in zip(files, copies):
            problems += check_file(path, copy, tool_letters(arguments.source_dir))
    for problem in problems:
        print(problem, file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
