# bash completion for dotweave: its commands, each command's options as its own --help
# lists them (so they never fall behind the program), the values some options take, and
# file names for the rest.
_dotweave() {
    local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD - 1]}
    if ((COMP_CWORD == 1)); then
        mapfile -t COMPREPLY < <(compgen -W "encode decode assemble print info calibrate --help --version -h -V" -- "$cur")
        return
    fi
    local command=${COMP_WORDS[1]}
    case $prev in
    --paper) mapfile -t COMPREPLY < <(compgen -W "a4 letter" -- "$cur"); return ;;
    -s | --scan-dpi) mapfile -t COMPREPLY < <(compgen -W "200 204 300 400 600" -- "$cur"); return ;;
    --printer) mapfile -t COMPREPLY < <(compgen -W "$(lpstat -e 2>/dev/null)" -- "$cur"); return ;;
    -o | --output)
        if [[ $command == print ]]; then return; fi # print's -o is a job option
        if [[ $command == decode || $command == assemble ]]; then mapfile -t COMPREPLY < <(compgen -d -- "$cur"); else mapfile -t COMPREPLY < <(compgen -f -- "$cur"); fi
        return ;;
    --password-file | --debug-image | --read) mapfile -t COMPREPLY < <(compgen -f -- "$cur"); return ;;
    --parts-out) mapfile -t COMPREPLY < <(compgen -d -- "$cur"); return ;;
    -p | --print-dpi | -w | --width | -H | --height | -c | --chars | -e | --ecc | --name | --password-fd | --left | \
        --top | -l | --length | --copies | --timeout | --option | --workers | --memory-budget) return ;;
    esac
    if [[ $cur == -* ]]; then
        local options
        options=$("${COMP_WORDS[0]}" "$command" --help 2>/dev/null | grep -oE -- '(^|[ ,])--?[a-zA-Z][a-zA-Z-]*' | tr -d ' ,' | sort -u)
        mapfile -t COMPREPLY < <(compgen -W "$options" -- "$cur")
        return
    fi
    mapfile -t COMPREPLY < <(compgen -f -- "$cur")
}
complete -o filenames -F _dotweave dotweave
