# bash completion for r201, the batch tool of report R201: commands, options,
# the values of --format and --doc-type, files for --output and directories
# for --db and a command's DIR. Plain bash: it needs nothing else loaded.

_r201() {
    local cur=${COMP_WORDS[COMP_CWORD]} prev=
    ((COMP_CWORD > 0)) && prev=${COMP_WORDS[COMP_CWORD - 1]}

    case $prev in
    --format)
        mapfile -t COMPREPLY < <(compgen -W 'csv json pdf xlsx' -- "$cur")
        return
        ;;
    --doc-type)
        mapfile -t COMPREPLY < <(compgen -W 'NF CSN GT DCPOA' -- "$cur")
        return
        ;;
    --output)
        compopt -o filenames 2>/dev/null
        mapfile -t COMPREPLY < <(compgen -f -- "$cur")
        return
        ;;
    --db)
        compopt -o filenames 2>/dev/null
        mapfile -t COMPREPLY < <(compgen -d -- "$cur")
        return
        ;;
    --user | --company | --from | --to | --base-date | --products | --sif | --doc-number | \
        --receiving-order | --lock-timeout | --statement-timeout | --boxes | --seed | --role-password)
        COMPREPLY=() # a value only the user knows
        return
        ;;
    esac

    # The command is the first word; without one, options run the report.
    local command=${COMP_WORDS[1]:-}
    ((COMP_CWORD == 1)) && command=
    case $command in
    init-db | demo-db | report) ;;
    *) command=report ;;
    esac

    local options
    case $command in
    report)
        options='--db --user --company --from --to --base-date --products --sif --doc-type --doc-number
                 --receiving-order --subtotals --lock-timeout --statement-timeout --format --output --quiet
                 --verbose'
        ;;
    init-db) options='--role-password' ;;
    demo-db) options='--boxes --seed --user --role-password' ;;
    esac

    if ((COMP_CWORD == 1)) && [[ $cur != -* ]]; then
        mapfile -t COMPREPLY < <(compgen -W 'report init-db demo-db' -- "$cur")
    elif ((COMP_CWORD == 1)); then
        mapfile -t COMPREPLY < <(compgen -W "$options --help --version" -- "$cur")
    elif [[ $cur == -* || $command == report ]]; then
        mapfile -t COMPREPLY < <(compgen -W "$options" -- "$cur")
    else
        # init-db and demo-db take a database directory.
        compopt -o filenames 2>/dev/null
        mapfile -t COMPREPLY < <(compgen -d -- "$cur")
    fi
}

complete -F _r201 r201
