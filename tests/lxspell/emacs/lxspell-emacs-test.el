;;; lxspell-emacs-test.el --- Emacs's own ispell and flyspell driving lxspell  -*- lexical-binding: t -*-

;; Run by run-emacs-tests: emacs -Q --batch with LXSPELL naming the program and HOME a
;; scratch directory. The only setting is the one README gives, `ispell-program-name';
;; the dictionary is the default one the build compiles.

(require 'ert)
(require 'ispell)
(require 'flyspell)
(require 'cl-lib)

(setq ispell-program-name (getenv "LXSPELL"))

(defconst lxspell-test-text
  (concat "Zoë’s café in Zürich: the wrold’s best crêpes, and teh fiancée of Dvořák "
          "didn’t recieve https://www.example.org/teh nor www.teh.org.\n")
  "UTF-8 text with accents, typographic apostrophes, a letter beyond Latin-1 and addresses.")

(defun lxspell-test-buffer (text)
  (let ((buffer (generate-new-buffer "lxspell-test")))
    (with-current-buffer buffer
      (insert text)
      (text-mode)
      (goto-char (point-min)))
    buffer))

(defun lxspell-test-flagged ()
  "The words flyspell marked in the current buffer, as (START . TEXT), in order."
  (sort (delq nil (mapcar (lambda (o)
                            (when (flyspell-overlay-p o)
                              (cons (overlay-start o)
                                    (buffer-substring-no-properties (overlay-start o) (overlay-end o)))))
                          (overlays-in (point-min) (point-max))))
        (lambda (a b) (< (car a) (car b)))))

(defun lxspell-test-expected (text words)
  "WORDS with their places in TEXT (each searched after the one before), as (START . WORD)."
  (let ((from 0))
    (mapcar (lambda (w)
              (let ((at (string-match (regexp-quote w) text from)))
                (setq from (+ at (length w)))
                (cons (1+ at) w)))
            words)))

(ert-deftest lxspell-banner-gives-the-modern-treatment ()
  (ispell-check-version)
  (should ispell-really-aspell)
  (should (equal ispell-encoding8-command "--encoding="))
  (ispell-set-spellchecker-params)
  (should (eq (ispell-get-coding-system) 'utf-8))
  (should (equal (ispell-get-casechars) "[[:alpha:]]")))

(ert-deftest lxspell-ispell-buffer-stops-at-each-misspelling-where-it-stands ()
  (let ((buffer (lxspell-test-buffer lxspell-test-text))
        stops)
    (unwind-protect
        (with-current-buffer buffer
          (cl-letf (((symbol-function 'ispell-command-loop)
                     (lambda (_miss _guess word start end)
                       (push (cons start (buffer-substring-no-properties start end)) stops)
                       (should (equal word (buffer-substring-no-properties start end)))
                       (cond ((equal word "wrold’s") "world’s")
                             ((equal word "recieve") "receive")))))
            (ispell-buffer))
          (should (equal (nreverse stops)
                         (lxspell-test-expected lxspell-test-text
                                                '("Zoë’s" "wrold’s" "crêpes" "teh" "Dvořák" "recieve"))))
          (should (equal (buffer-string)
                         (replace-regexp-in-string
                          "recieve" "receive"
                          (replace-regexp-in-string "wrold’s" "world’s" lxspell-test-text)))))
      (ispell-kill-ispell t)
      (kill-buffer buffer))))

(defconst lxspell-test-flyspell-words '("Zoë" "wrold" "crêpes" "teh" "Dvořák" "recieve")
  "What flyspell marks from lxspell's list of the text: its words end at a typographic
apostrophe, and the list leaves addresses out.")

(ert-deftest lxspell-flyspell-buffer-small-asks-word-by-word ()
  ;; flyspell sends each word alone here, as its own rules cut them, so it also asks
  ;; about "didn" and the parts of the addresses (aspell flags the same).
  (let ((buffer (lxspell-test-buffer lxspell-test-text)))
    (unwind-protect
        (with-current-buffer buffer
          (should (< (buffer-size) flyspell-large-region))
          (flyspell-buffer)
          (should (equal (lxspell-test-flagged)
                         (lxspell-test-expected
                          lxspell-test-text
                          '("Zoë" "wrold" "crêpes" "teh" "Dvořák" "didn" "recieve" "https" "www" "teh" "www"
                            "teh")))))
      (ispell-kill-ispell t)
      (kill-buffer buffer))))

(ert-deftest lxspell-flyspell-buffer-large-uses-the-list-mode ()
  (let* ((text (apply #'concat (make-list 12 lxspell-test-text)))
         (buffer (lxspell-test-buffer text))
         (list-calls 0))
    (unwind-protect
        (with-current-buffer buffer
          (should (> (buffer-size) flyspell-large-region))
          (advice-add 'flyspell-external-point-words :before (lambda () (cl-incf list-calls))
                      '((name . lxspell-test)))
          (flyspell-buffer)
          (should (= list-calls 1))
          (should (equal (lxspell-test-flagged)
                         (lxspell-test-expected
                          text (apply #'append (make-list 12 lxspell-test-flyspell-words))))))
      (advice-remove 'flyspell-external-point-words 'lxspell-test)
      (ispell-kill-ispell t)
      (kill-buffer buffer))))

(ert-deftest lxspell-ispell-word-takes-the-whole-accented-word ()
  (let ((buffer (lxspell-test-buffer "Le caféé de Zürich.\n"))
        asked)
    (unwind-protect
        (with-current-buffer buffer
          (cl-letf (((symbol-function 'ispell-command-loop)
                     (lambda (_miss _guess word _start _end)
                       (push word asked)
                       "café")))
            (search-forward "Zür")
            (ispell-word)               ; correct: nothing asked
            (should-not asked)
            (goto-char (point-min))
            (search-forward "caf")
            (ispell-word))
          (should (equal asked '("caféé")))
          (should (equal (buffer-string) "Le café de Zürich.\n")))
      (ispell-kill-ispell t)
      (kill-buffer buffer))))

;; The build's German and French dictionaries (where their word lists were installed), as
;; Emacs users name them: found through lxspell dicts and the language data files beside
;; them, with umlauts, capitals, compounds and elisions inside words.
(ert-deftest lxspell-other-languages-by-their-names ()
  (skip-unless (member "de_DE" (process-lines ispell-program-name "dicts")))
  (dolist (case '(("deutsch" "ÜBERSICHT: Die Paketverwaltung über die Größe ist kaput.\n" ("kaput"))
                  ("de_DE" "Die Größe der Dattei.\n" ("Dattei"))
                  ("fr_FR" "L'option n'est pas dispnible aujourd'hui.\n" ("dispnible"))))
    (let ((buffer (lxspell-test-buffer (nth 1 case))))
      (unwind-protect
          (with-current-buffer buffer
            (ispell-change-dictionary (car case))
            (flyspell-buffer)
            (should (equal (mapcar #'cdr (lxspell-test-flagged)) (nth 2 case))))
        (ispell-kill-ispell t)
        (kill-buffer buffer)))))

;;; lxspell-emacs-test.el ends here
