# Bash completion for luxora-cli: commands, options, and the files, folders and ports they take.

_luxora_cli_ports()
{
    local port
    for port in /dev/serial/by-id/* /dev/ttyUSB* /dev/ttyACM* /dev/ttyS*; do
        [[ -e $port ]] && printf '%s\n' "$port"
    done
}

# The words that start with the current one, one a line, into COMPREPLY: file names may hold
# spaces.
_luxora_cli_reply()
{
    mapfile -t COMPREPLY < <("$@")
}

_luxora_cli()
{
    local cur=${COMP_WORDS[COMP_CWORD]}
    local prev=${COMP_WORDS[COMP_CWORD - 1]}
    local commands="list status backup restore upload fire gps timing help"
    local options="--port --log --json --quiet --verbose --help --version"
    local timing_options="--event --pulse --backup --exposure --frame-rate --near --signal
        --frame --time --saturation --frames --json --help"

    case $prev in
        --port)
            _luxora_cli_reply compgen -W "$(_luxora_cli_ports)" -- "$cur"
            [[ ${#COMPREPLY[@]} -eq 0 ]] && _luxora_cli_reply compgen -f -- "$cur"
            return
            ;;
        --log | --event | --pulse | --frames)
            _luxora_cli_reply compgen -f -- "$cur"
            return
            ;;
        --backup)
            _luxora_cli_reply compgen -d -- "$cur"
            return
            ;;
        --exposure | --frame-rate | --near | --signal | --frame | --time | --saturation)
            COMPREPLY=()
            return
            ;;
    esac

    # The command is the first word that is neither an option nor an option's value: options
    # may come before it or after it.
    local command= i
    for ((i = 1; i < COMP_CWORD; i++)); do
        case ${COMP_WORDS[i]} in
            --port | --log) ((i++)) ;;
            -*) ;;
            *)
                command=${COMP_WORDS[i]}
                break
                ;;
        esac
    done

    if [[ $cur == -* ]]; then
        case $command in
            timing) _luxora_cli_reply compgen -W "$timing_options" -- "$cur" ;;
            gps) _luxora_cli_reply compgen -W "$options --follow" -- "$cur" ;;
            *) _luxora_cli_reply compgen -W "$options" -- "$cur" ;;
        esac
        return
    fi
    case $command in
        '' | help) _luxora_cli_reply compgen -W "$commands" -- "$cur" ;;
        backup | restore) _luxora_cli_reply compgen -d -- "$cur" ;;
        upload | timing) _luxora_cli_reply compgen -f -- "$cur" ;;
        *) COMPREPLY=() ;;
    esac
}

complete -o filenames -F _luxora_cli luxora-cli
