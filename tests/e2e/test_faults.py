"""Faults around the program: a program directory it cannot write, directories where its files
belong, pages that never stop running, a snippet of 10 MiB, and closing at awkward moments."""

import os
import stat
import subprocess
import time
import unittest

from fault_case import FaultTestCase
from harness import (CODE_BOX_RECT, FULL_SCREEN_BUTTON, PANEL_TOP, PREVIEW_BUTTON, PREVIEW_FILE,
                     SHOW_CODE_BOX, STYLE_FILE, VIEW_RECT, needs, wait_until)
from page_model import code_box_bytes
from preview_case import block, rgb

CODE_BOX_GREY = (234, 234, 234)
# Inside the caption of 按钮2: grey while it is disabled, black once a preview has enabled it.
FULL_SCREEN_FACE = (FULL_SCREEN_BUTTON[0] - 25, PANEL_TOP + 13, 50, 14)
AWAY = (20, PANEL_TOP + 50)  # a spot of the panel where the pointer lights up nothing
NAVIGATION_CODE = '.shop-nav { background: #0000cd; }'


def read_only_prefix(directory):
    """A command that runs the program with `directory` mounted read-only for it alone, in a mount
    namespace of its own; None when this machine allows none. Permission bits would not do: the
    tests may run as root, whom they do not stop."""
    script = ('mount --bind "$0" "$0" && mount -o remount,bind,ro "$0" "$0" && exec "$@"')
    for namespace in (['unshare', '--mount', '--propagation', 'private'],
                      ['unshare', '--map-root-user', '--mount', '--propagation', 'private']):
        probe = subprocess.run([*namespace, 'sh', '-c', script, directory, 'true'],
                               capture_output=True)
        if probe.returncode == 0:
            return [*namespace, 'sh', '-c', script, directory]
    return None


class ReadOnlyProgramDirectory(FaultTestCase):
    START_PROGRAM = False
    OLD_PAGE = b'<html><body style="margin:0;background:#2e8b57"><div style="height:2000px"></div>'

    def test_readOnlyDirectory_previewsGoOn_showTheFileThere_withoutAnyDialog(self):
        run = self.run_
        with open(run.preview_file, 'wb') as handle:
            handle.write(self.OLD_PAGE)
        prefix = read_only_prefix(run.directory)
        if prefix is None:
            self.skipTest('no mount namespace here to make the program directory read-only in')
        run.start(prefix)
        self.wait_until_ready()
        run.click(AWAY)
        disabled, _ = run.settled_picture('full-screen-disabled', FULL_SCREEN_FACE)

        run.set_code(block('#ff1493'))
        run.click(PREVIEW_BUTTON)
        # The page could not be written; the view shows the one that is there.
        picture, file = run.settled_picture('old-page', VIEW_RECT, timeout=30)
        if run.kind.draws_pages:
            self.assertGreater(picture.count_near(rgb('#2e8b57'), 6),
                               picture.width * picture.height // 2,
                               'the view shows the page in the directory (%s)' % file)
        run.click(AWAY)
        enabled, file = run.settled_picture('full-screen-enabled', FULL_SCREEN_FACE,
                                            previous=disabled)
        self.assertNotEqual(enabled.pixels, disabled.pixels, 'the preview went on to 按钮2')

        # A second preview, of the navigation this time: 按钮1 was usable again.
        self.choose_region('Navigation')
        run.set_code(NAVIGATION_CODE)
        run.click(PREVIEW_BUTTON)
        time.sleep(1.0)
        self.assertIsNone(run.process.poll(), 'the program still runs')
        self.expect_only_main_window()
        self.assertFalse(os.path.exists(run.style_file), 'css.css could not be written')
        self.expect_prompt_exit(run.close_by_escape(), 'in a read-only directory')
        with open(run.preview_file, 'rb') as handle:
            self.assertEqual(handle.read(), self.OLD_PAGE, 'the page there stays as it was')


class SomethingInPlaceOfTheFiles(FaultTestCase):
    """Something else named like 效果.html and css.css: each preview returns and enables 按钮2, the
    window stays the program's only one, and closing ends it at once."""
    START_PROGRAM = False

    def preview_with_files_replaced(self, make, previews, what):
        run = self.run_
        for name in (PREVIEW_FILE, STYLE_FILE):
            make(os.path.join(run.directory, name))
        run.start()
        self.wait_until_ready()
        run.click(AWAY)
        disabled, _ = run.settled_picture('full-screen-disabled', FULL_SCREEN_FACE)
        for region, code in previews:
            self.choose_region(region)
            run.set_code(code)
            run.click(PREVIEW_BUTTON)
            time.sleep(1.0)
            run.screenshot('after-' + region)
            self.assertIsNone(run.process.poll(), 'the program still runs')
            self.expect_only_main_window()
        run.click(AWAY)
        enabled, file = run.settled_picture('full-screen-enabled', FULL_SCREEN_FACE,
                                            previous=disabled)
        self.assertNotEqual(enabled.pixels, disabled.pixels,
                            'the previews returned and went on to 按钮2 (%s)' % file)
        self.expect_prompt_exit(run.close_by_escape(), 'with %s in place of the files' % what)


class DirectoriesInPlaceOfTheFiles(SomethingInPlaceOfTheFiles):
    def test_directoriesNamedLikeTheFiles_previewsGoOn_andTheDirectoriesStay(self):
        self.preview_with_files_replaced(os.mkdir, (('WideArea', block('#ff1493')),
                                                    ('Navigation', NAVIGATION_CODE),
                                                    ('WideArea', block('#1e90ff'))), 'directories')
        for name in (PREVIEW_FILE, STYLE_FILE):
            self.assertTrue(os.path.isdir(os.path.join(self.run_.directory, name)),
                            '%s is still a directory' % name)


class FifosInPlaceOfTheFiles(SomethingInPlaceOfTheFiles):
    """A FIFO is opened only when a reader comes: the previews must not wait for one, and neither
    must the program's end."""

    def test_fifosNamedLikeTheFiles_previewsReturn_theProgramEndsPromptly_andTheyAreNotWritten(self):
        self.preview_with_files_replaced(os.mkfifo, (('Navigation', NAVIGATION_CODE),
                                                     ('WideArea', block('#ff1493'))), 'FIFOs')
        style = os.path.join(self.run_.directory, STYLE_FILE)
        self.assertTrue(stat.S_ISFIFO(os.lstat(style).st_mode), 'css.css is still the FIFO')


class ClosingWhileTheMessageIsOpen(FaultTestCase):
    HOLD_TEMPLATES = True

    def test_closingTheWindowUnderTheNotReadyMessage_endsPromptly_andTakesTheBoxAlong(self):
        run = self.run_
        wait_until(lambda: self.server.requested(self.MARKET), 20, 'the market template request')
        # Past the engine's start after the first paint: a click right at the window's first
        # moments once went unanswered (under study); this test is about the close.
        time.sleep(1.5)
        run.click(PREVIEW_BUTTON)
        box = run.wait_for_message_box()
        self.assertEqual(len(run.managed_windows()), 2, 'the main window and the message box')
        self.expect_prompt_exit(run.close_by_window_manager(), 'with the not-ready message open')
        self.assertEqual(run.windows_titled('瓴丹提示'), [], 'the message box went too (%s)' % box)


class Snippets(FaultTestCase):
    """Snippets that keep the page busy for ever or are very large: the window answers, and the
    program ends at once when closed."""

    def preview_and_check_window(self, typed, paste=False, label='snippet'):
        run = self.run_
        self.wait_until_ready()
        if paste:
            run.paste_code(typed)
        else:
            run.set_code(typed)
        run.click(PREVIEW_BUTTON)
        self.model.apply('WideArea', code_box_bytes(typed))
        run.wait_for_content(run.preview_file, self.model.working, timeout=60)

        shown, _ = run.settled_picture(label + '-code-box-shown', CODE_BOX_RECT)
        run.click(SHOW_CODE_BOX)
        hidden, file = run.settled_picture(label + '-code-box-hidden', CODE_BOX_RECT,
                                           previous=shown)
        self.assertEqual(hidden.count_near(CODE_BOX_GREY, 2), 0,
                         'a click on 选择框2 hid the code box (%s)' % file)
        run.click(SHOW_CODE_BOX)
        run.settled_picture(label + '-code-box-back', CODE_BOX_RECT, previous=hidden)
        self.expect_only_main_window()

    @needs('runs_scripts', 'wineRunsNoScripts')
    def test_alertInAnEndlessLoop_windowAnswers_andClosesPromptly(self):
        self.preview_and_check_window('<script>for(;;)alert(1)</script>', label='alerts')
        self.expect_prompt_exit(self.run_.close_by_escape(), 'with a page raising alerts for ever')

    @needs('runs_scripts', 'wineRunsNoScripts')
    def test_scriptThatNeverEnds_windowAnswers_andClosesPromptly(self):
        self.preview_and_check_window(block('#ff1493', 700) + '<script>for(;;){}</script>',
                                      label='endless-script')
        self.expect_prompt_exit(self.run_.close_by_escape(), 'with a page whose script never ends')

    def test_tenMebibyteSnippet_pasted_windowAnswers_andEscDuringTheNextPreviewEndsPromptly(self):
        line = '<div style="height:1px;background:#1e90ff">%06d lingdan</div>\n'
        typed = ''.join(line % number for number in range(10 * (1 << 20) // len(line % 0) + 1))
        self.preview_and_check_window(typed, paste=True, label='ten-mebibytes')
        run = self.run_
        self.assertGreaterEqual(os.path.getsize(run.preview_file), 10 << 20)
        # A second preview, of a 20 MiB page: Esc comes while it is on its way.
        run.click(PREVIEW_BUTTON)
        self.expect_prompt_exit(run.exit_after(lambda: run.key('Escape')),
                                'during a preview of a 20 MiB page')
        self.assertFalse(os.path.exists(run.preview_file), '效果.html is deleted')


if __name__ == '__main__':
    unittest.main()
